// SPDX-License-Identifier: GPL-2.0-or-later
#include "cli/CommandLine.h"

#include <algorithm>

namespace vestra::cli {

namespace {

// Empty parts are dropped, so "a,,b," gives a and b, and "" gives nothing. Looping while start <=
// size takes the part after the last comma: for "a,b", start 0 finds the comma at 1 and pushes a,
// and start 2 finds none, takes end 3 and pushes b.
std::vector<std::string> SplitComma(const std::string& text) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find(',', start);
        if (end == std::string::npos) end = text.size();
        if (end > start) parts.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

// Null while no command word has been seen yet, so before the command only the global options are
// accepted.
const CommandOption* FindOption(const CommandEntry* command, std::string_view name) {
    if (!command) return nullptr;
    const auto found =
        std::find_if(command->options.begin(), command->options.end(),
                     [&](const CommandOption& option) { return option.name == name; });
    return found == command->options.end() ? nullptr : &*found;
}

}  // namespace

// One pass over the arguments: global options go straight into context.options, the command's own
// options gather in commandOptions, and the words after the command gather in words; only once the
// pass succeeds are they handed to context.
CommandLine ParseCommandLine(const std::vector<std::string>& arguments, CliContext& context) {
    CommandLine line;
    CliOptions& options = context.options;
    std::vector<std::string> words;
    std::vector<std::string> commandOptions;
    bool help = false;
    bool version = false;
    bool optionsEnded = false;

    // The returned line keeps any command already found, so the caller can print that command's
    // usage with the error.
    const auto refuse = [&](std::string error) {
        line.action = CommandLineAction::BadUsage;
        line.error = std::move(error);
        return line;
    };

    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // A lone "-" and negative numbers ("band 3 -5") are words, not options.
        const bool isOption = !optionsEnded && argument.size() > 2 && argument.rfind("--", 0) == 0;
        // From here on every argument is a word, even "-h" and "--json".
        if (!optionsEnded && argument == "--") {
            optionsEnded = true;
        } else if (!optionsEnded && argument == "-h") {
            help = true;
        } else if (isOption) {
            const size_t equals = argument.find('=');
            const std::string name = argument.substr(0, equals);
            const bool hasValue = equals != std::string::npos;
            const std::string inlineValue = hasValue ? argument.substr(equals + 1) : "";
            // An inline "=VALUE" wins; otherwise the next argument is consumed and i is advanced
            // so it is not parsed again. "--device mouse" reads mouse; "--device" as the last
            // argument yields false.
            const auto value = [&](std::string& target) {
                if (hasValue) {
                    target = inlineValue;
                    return true;
                }
                if (i + 1 >= arguments.size()) return false;
                target = arguments[++i];
                return true;
            };
            const CommandOption* own = FindOption(line.command, name);
            // The globals are tested first in the chain below, so they apply before or after the
            // command.
            const bool global = name == "--json" || name == "--trace" || name == "--demo" ||
                                name == "--help" || name == "--version" || name == "--device" ||
                                name == "--direct";
            if (!global && !own) return refuse("unknown option " + name);
            const bool takesValue =
                name == "--device" || (own && own->value == OptionValue::Required);
            // --demo is the one option whose value is optional, and only inline:
            // "--demo=keyboard,mouse" names products, while "--demo mouse" leaves mouse as a word.
            if (hasValue && !takesValue && name != "--demo") {
                return refuse(name + " takes no value");
            }
            if (name == "--json") {
                options.json = true;
            } else if (name == "--trace") {
                options.trace = true;
            } else if (name == "--direct") {
                options.direct = true;
            } else if (name == "--demo") {
                options.demo = true;
                // Each --demo replaces the list, so the last one given counts; a bare --demo
                // empties it.
                options.demoProducts = SplitComma(inlineValue);
            } else if (name == "--help") {
                help = true;
            } else if (name == "--version") {
                version = true;
            } else if (name == "--device") {
                if (!value(options.device)) return refuse("--device needs a value");
            } else {
                // Kept as the name followed by its value when it takes one, in the order given.
                commandOptions.push_back(name);
                if (own->value == OptionValue::Required) {
                    std::string text;
                    if (!value(text)) return refuse(name + " needs a value");
                    commandOptions.push_back(text);
                }
            }
        } else if (!line.command) {
            // The first word that is not an option names the command; the words after it are its
            // arguments.
            line.command = FindCommand(argument);
            if (!line.command) return refuse("unknown command " + argument);
            context.command = argument;
        } else {
            // The commands find their own options among their words by name, so a word after
            // `--` spelled like one of them would be taken for it.
            const std::string name = argument.substr(0, argument.find('='));
            // For example "vestractl macro delete 2 -- --force" is refused rather than deleting
            // with force.
            if (FindOption(line.command, name)) {
                return refuse(argument + " after -- would be read as the option " + name);
            }
            words.push_back(argument);
        }
    }

    // Version and help are chosen only after the whole line has parsed, so --version wins over
    // --help, and both win over a missing command or a wrong word count, though not over an error
    // already returned inside the loop.
    if (version) {
        line.action = CommandLineAction::Version;
        return line;
    }
    if (help) {
        line.action = CommandLineAction::Help;
        return line;
    }
    // An empty error means no command was given; the line then has no command, so the general
    // usage applies.
    if (!line.command) return refuse("");
    const CommandEntry& command = *line.command;
    // Only words count, not options: light takes exactly one word, so "light" alone needs more
    // arguments and "light get set" reports set as unexpected.
    if (words.size() < command.minWords) return refuse(context.command + " needs more arguments");
    if (words.size() > command.maxWords) {
        return refuse(command.maxWords == 0 ? context.command + " takes no arguments"
                                            : "unexpected argument " + words[command.maxWords]);
    }
    context.usage = command.usage;
    context.args = std::move(words);
    // The options follow the words, so a command reads its words from args[0] on and finds its
    // options by name after them.
    context.args.insert(context.args.end(), commandOptions.begin(), commandOptions.end());
    return line;
}

}  // namespace vestra::cli
