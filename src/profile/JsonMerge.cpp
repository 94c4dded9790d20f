// SPDX-License-Identifier: GPL-2.0-or-later
#include "profile/JsonMerge.h"

#include "profile/JsonAccess.h"

namespace vestra::json {

Json::Value MergeChanges(const Json::Value& base, const Json::Value& ours,
                         const Json::Value& theirs) {
    // Worked case: base {"a":1,"b":2}, ours {"a":5,"b":2}, theirs {"a":1,"b":3}; a takes ours' 5
    // because theirs kept it, b takes theirs' 3 because ours kept it, giving {"a":5,"b":3}.
    if (ours == base) return theirs;
    if (theirs == base || theirs == ours) return ours;
    if (base.isObject() && ours.isObject() && theirs.isObject()) {
        // Starting from theirs keeps members only theirs added; a member only ours has merges
        // against a null base.
        Json::Value merged = theirs;
        for (const std::string& name : ours.getMemberNames()) {
            merged[name] =
                MergeChanges(Member(base, name.c_str()), ours[name], Member(theirs, name.c_str()));
        }
        // A member this side removed goes unless the other side changed it.
        for (const std::string& name : base.getMemberNames()) {
            if (!ours.isMember(name) && theirs.isMember(name) && theirs[name] == base[name]) {
                merged.removeMember(name);
            }
        }
        return merged;
    }
    if (base.isArray() && ours.isArray() && theirs.isArray() && base.size() == ours.size() &&
        base.size() == theirs.size()) {
        Json::Value merged(Json::arrayValue);
        for (Json::ArrayIndex i = 0; i < base.size(); ++i) {
            merged.append(MergeChanges(base[i], ours[i], theirs[i]));
        }
        return merged;
    }
    // Scalars both sides changed differently, arrays of differing lengths and mismatched types all
    // fall back to ours whole.
    return ours;
}

}  // namespace vestra::json
