// SPDX-License-Identifier: GPL-2.0-or-later
#include "cli/ProgramRun.h"

#include <exception>
#include <iostream>
#include <sstream>
#include <system_error>
#include <thread>

#include "cli/CommandLine.h"
#include "platform/DebugLog.h"

namespace vestra::cli {
namespace fs = std::filesystem;
namespace {

// The command functions RunsInProgram accepts, matched by address against a table entry's run
// pointer. A command missing from this list is refused by RunInProgram with exit code 2 and runs
// in vestractl instead.
constexpr CommandFunction kInProgram[] = {
    RunList, RunInfo,    RunSettings,     RunProfile, RunKeymap, RunLight,   RunMacro,
    RunDpi,  RunPolling, RunSensorHeight, RunShoot,   RunPower,  RunHeadset, RunStatus,
};

// Standard output and error go to strings while it lives.
class CapturedStreams {
public:
    // The buffers are swapped in the initialiser list. m_out and m_err are declared before the
    // saved pointers, so the string streams exist before std::cout and std::cerr are pointed at
    // them.
    CapturedStreams()
        : m_oldOut(std::cout.rdbuf(m_out.rdbuf())), m_oldErr(std::cerr.rdbuf(m_err.rdbuf())) {}
    // Puts back the buffers saved at construction before the string streams are destroyed. Once
    // the scope ends, writes go to the real streams again.
    ~CapturedStreams() {
        std::cout.rdbuf(m_oldOut);
        std::cerr.rdbuf(m_oldErr);
    }
    std::string Out() const { return m_out.str(); }
    std::string Err() const { return m_err.str(); }

private:
    std::ostringstream m_out;
    std::ostringstream m_err;
    std::streambuf* m_oldOut;
    std::streambuf* m_oldErr;
};

// The protocol trace lines the calling thread writes while it lives; the lighting and listener
// threads of the program go on writing theirs, which are not this command's.
class CapturedTrace {
public:
    explicit CapturedTrace(bool wanted) : m_wanted(wanted) {
        if (!m_wanted) return;
        // The observer keeps the id of the constructing thread and drops lines from any other
        // thread. It also holds this, so it must be cleared before the object goes away, which the
        // destructor does.
        DebugLog::SetObserver([this, thread = std::this_thread::get_id()](std::string_view line) {
            if (std::this_thread::get_id() != thread) return;
            m_lines.append(line);
            m_lines += '\n';
        });
    }
    ~CapturedTrace() {
        // Clears the observer only when this object set one. When no trace was asked for, an
        // observer set elsewhere stays in place.
        if (m_wanted) DebugLog::SetObserver({});
    }
    const std::string& Lines() const { return m_lines; }

private:
    bool m_wanted;
    std::string m_lines;
};

// The program's working folder is the caller's for the time of the command.
class WorkingFolder {
public:
    // If the current folder cannot be read, m_old stays empty and the destructor does not change
    // back. An empty folder argument leaves the working folder as it is, with m_error clear.
    explicit WorkingFolder(const fs::path& folder) {
        std::error_code ec;
        m_old = fs::current_path(ec);
        if (!folder.empty()) fs::current_path(folder, m_error);
    }
    ~WorkingFolder() {
        std::error_code ec;
        if (!m_old.empty()) fs::current_path(m_old, ec);
    }
    const std::error_code& Error() const { return m_error; }

private:
    fs::path m_old;
    std::error_code m_error;
};

}  // namespace

bool RunsInProgram(const CommandEntry& command) {
    for (CommandFunction run : kInProgram) {
        if (command.run == run) return true;
    }
    return false;
}

CommandOutput RunInProgram(const std::vector<std::string>& arguments, const fs::path& folder,
                           RunningProgram& program) {
    CommandOutput output;
    CliContext context;
    // The context is fresh for each call; program is only set once the command is known to run
    // here.
    const CommandLine line = ParseCommandLine(arguments, context);
    // Help, version, parse failures and commands outside kInProgram all end here with exit code 2.
    if (line.action != CommandLineAction::Run || !RunsInProgram(*line.command)) {
        output.exitCode = 2;
        output.err = "vestractl: the running vestra carries out device commands only\n";
        return output;
    }
    context.program = &program;
    // Built outside the streams' block and read after it. The observer therefore covers the
    // command's whole run and is only removed when the function returns.
    CapturedTrace trace(context.options.trace);
    {
        CapturedStreams streams;
        // Declared after the streams, so it is destroyed first: the folder is changed back while
        // output is still captured.
        WorkingFolder working(folder);
        if (working.Error()) {
            context.PrintError("cannot work in " + folder.string() + ": " +
                               working.Error().message());
            output.exitCode = 1;
        } else {
            try {
                // An exception from the command becomes exit code 1 and a message in the captured
                // error text, so it does not reach the caller.
                output.exitCode = line.command->run(context);
            } catch (const std::exception& error) {
                context.PrintError(std::string("the command failed: ") + error.what());
                output.exitCode = 1;
            }
        }
        // Pushes any text still buffered in std::cout into the string stream before it is read.
        std::cout.flush();
        output.out = streams.Out();
        output.err = streams.Err();
    }
    output.trace = trace.Lines();
    // Runs for every command that got this far, failed ones included, and only after the output
    // has been gathered.
    program.RefreshDevices();
    return output;
}

}  // namespace vestra::cli
