// SPDX-License-Identifier: GPL-2.0-or-later
// Three-way merge of JSON documents: keeps another program's changes beside this one's.
#pragma once

#include <json/value.h>

namespace vestra::json {

// ours and theirs both started from base. The result holds every change either side made;
// where both changed the same value differently, ours wins. Objects merge member by member,
// arrays of one length element by element.
Json::Value MergeChanges(const Json::Value& base, const Json::Value& ours,
                         const Json::Value& theirs);

}  // namespace vestra::json
