// SPDX-License-Identifier: GPL-2.0-or-later
#include "update/UpdateTestServer.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace vestra::test {

namespace {

// Output is discarded, so only the exit status shows a failure. ASSERT in a void helper ends this
// function only, and the caller goes on.
void Openssl(const std::string& arguments) {
    const std::string command = "openssl " + arguments + " >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

// A key and a certificate for subjectAltName, signed by the authority in folder.
void MakeServerCertificate(const std::filesystem::path& folder, const std::string& name,
                           const std::string& altName) {
    const std::string base = (folder / name).string();
    // x509 -extfile reads the subjectAltName line from this file.
    std::ofstream(base + ".ext") << "subjectAltName=" << altName << "\n";
    // This makes a new P-256 key with no passphrase (-nodes) and a signing request with CN set to
    // name.
    Openssl("req -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -subj /CN=" + name +
            " -keyout " + base + ".key -out " + base + ".csr");
    // The certificate is signed with ca.key and valid for two days. -CAcreateserial creates the
    // serial file the authority needs the first time.
    Openssl("x509 -req -in " + base + ".csr -CA " + (folder / "ca.pem").string() + " -CAkey " +
            (folder / "ca.key").string() + " -CAcreateserial -days 2 -extfile " + base +
            ".ext -out " + base + ".pem");
}

}  // namespace

// The authority signs itself first, because both server certificates below need ca.pem and ca.key.
TestCertificates::TestCertificates() {
    const std::filesystem::path& folder = m_folder.Path();
    Openssl(
        "req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2 -subj "
        "/CN=Vestra-Test-CA -keyout " +
        (folder / "ca.key").string() + " -out " + (folder / "ca.pem").string());
    MakeServerCertificate(folder, "loopback", "IP:127.0.0.1");
    // This certificate names only other.example, not 127.0.0.1.
    MakeServerCertificate(folder, "other", "DNS:other.example");
    caFile = folder / "ca.pem";
    serverCert = folder / "loopback.pem";
    serverKey = folder / "loopback.key";
    otherHostCert = folder / "other.pem";
    otherHostKey = folder / "other.key";
}

const TestCertificates& TestCertificates::Get() {
    // As a function-local static, the certificates are made on the first call only. Their folder
    // then lives until the program exits.
    static const TestCertificates kCertificates;
    return kCertificates;
}

UpdateTestServer::UpdateTestServer(std::vector<std::string> answers, ServerCertificate certificate,
                                   ServerAnswer mode) {
    const TestCertificates& certificates = TestCertificates::Get();
    const bool loopback = certificate == ServerCertificate::Loopback;
    // The script gets the certificate pair to serve and a path prefix under which it records each
    // request.
    std::vector<std::string> arguments = {
        "python3",  UPDATE_SERVER_SCRIPT,
        "--cert",   (loopback ? certificates.serverCert : certificates.otherHostCert).string(),
        "--key",    (loopback ? certificates.serverKey : certificates.otherHostKey).string(),
        "--record", (m_folder.Path() / "request").string(),
    };
    if (mode == ServerAnswer::Redirect) {
        arguments.push_back("--redirect");
        // .at(0) throws on an empty list instead of reading past it.
        arguments.push_back(answers.at(0));
    } else {
        for (size_t i = 0; i < answers.size(); ++i) {
            arguments.push_back("--answer");
            // Each answer goes into its own file, answer0, answer1, ..., passed in order.
            arguments.push_back(m_folder.Write("answer" + std::to_string(i), answers[i]).string());
        }
    }
    if (mode == ServerAnswer::Hang) arguments.push_back("--hang");
    m_plain = certificate == ServerCertificate::None;
    if (m_plain) arguments.push_back("--plain");

    int output[2];
    // If pipe fails, the constructor returns with m_pid -1 and m_port 0, so the destructor does
    // nothing.
    if (pipe(output) != 0) return;
    m_pid = fork();
    if (m_pid == 0) {
        // The child's stdout becomes the pipe, so the port it prints reaches the parent.
        dup2(output[1], STDOUT_FILENO);
        close(output[0]);
        close(output[1]);
        std::vector<char*> argv;
        for (std::string& argument : arguments) argv.push_back(argument.data());
        argv.push_back(nullptr);
        // execvp searches PATH for python3.
        execvp(argv[0], argv.data());
        // This line runs only if exec failed. _exit skips the atexit handlers and stdio flushing
        // copied from the parent.
        _exit(127);
    }
    // Closing the parent's write end lets fscanf see end of file if the child dies without
    // printing, instead of waiting for ever.
    close(output[1]);
    // The server prints its port once it listens.
    FILE* in = fdopen(output[0], "r");
    // Anything but an integer first, or end of file, leaves port 0.
    if (!in || std::fscanf(in, "%d", &m_port) != 1) m_port = 0;
    // fclose also closes output[0], which the FILE now owns.
    if (in) std::fclose(in);
    EXPECT_NE(m_port, 0) << "the test server did not start";
}

UpdateTestServer::~UpdateTestServer() {
    // -1 means no child was started, either because pipe failed or fork failed.
    if (m_pid <= 0) return;
    kill(m_pid, SIGTERM);
    // waitpid reaps the child so that it does not stay a zombie.
    waitpid(m_pid, nullptr, 0);
}

std::string UpdateTestServer::BaseAddress() const {
    return (m_plain ? "http" : "https") + std::string("://127.0.0.1:") + std::to_string(m_port) +
           "/api/";
}

std::string UpdateTestServer::Request(int n) const {
    // Binary mode keeps the bytes as received, NUL included. A file that does not exist yields an
    // empty string.
    std::ifstream file(m_folder.Path() / ("request." + std::to_string(n)), std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

}  // namespace vestra::test
