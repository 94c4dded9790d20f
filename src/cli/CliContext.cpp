// SPDX-License-Identifier: GPL-2.0-or-later
#include "cli/CliContext.h"

#include <json/writer.h>

#include <iostream>
#include <memory>

namespace vestra::cli {

void CliContext::PrintJson(const Json::Value& value) const {
    Json::StreamWriterBuilder builder;
    // Two spaces give the indented form; the builder's default indentation is a tab.
    builder["indentation"] = "  ";
    std::unique_ptr<Json::StreamWriter> writer(builder.newStreamWriter());
    writer->write(value, &std::cout);
    // The writer does not end the document with a newline, so one is added.
    std::cout << '\n';
}

void CliContext::PrintError(const std::string& message) const {
    std::cerr << "vestractl: " << message << '\n';
}

void CliContext::PrintUsage() const {
    std::cerr << usage << '\n';
}

}  // namespace vestra::cli
