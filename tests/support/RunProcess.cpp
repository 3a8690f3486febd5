// SPDX-License-Identifier: MIT
#include "RunProcess.h"

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace {

std::string Slurp(const std::string& strPath) {
    std::ifstream in(strPath, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

}  // namespace

ProcessResult RunProcess(const std::vector<std::string>& vArgs, int nTimeoutSeconds, const std::string& strWorkDir) {
    char szOut[] = "/tmp/orvane-out-XXXXXX", szErr[] = "/tmp/orvane-err-XXXXXX";
    int fdOut = mkstemp(szOut), fdErr = mkstemp(szErr);
    ProcessResult result;
    pid_t pid = fork();
    if (pid == 0) {
        dup2(fdOut, 1);
        dup2(fdErr, 2);
        int fdNull = open("/dev/null", O_RDONLY);
        dup2(fdNull, 0);
        if (!strWorkDir.empty() && chdir(strWorkDir.c_str()) != 0) _exit(126);
        alarm(static_cast<unsigned>(nTimeoutSeconds));  // a hang ends as a signal, not a stuck test
        std::vector<char*> argv;
        for (const std::string& s : vArgs) argv.push_back(const_cast<char*>(s.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    int nWait = 0;
    waitpid(pid, &nWait, 0);
    if (WIFEXITED(nWait)) result.nStatus = WEXITSTATUS(nWait);
    close(fdOut);
    close(fdErr);
    result.strOut = Slurp(szOut);
    result.strErr = Slurp(szErr);
    unlink(szOut);
    unlink(szErr);
    return result;
}
