// Limits a test puts on the program it starts, set in the child between
// fork and exec: a small file size limit (a disk that fills up) and a
// folder whose files cannot be removed. Both hold for root as well, which
// file permissions do not.
#pragma once

#include <linux/filter.h>
#include <linux/seccomp.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>

#include <cerrno>
#include <cstddef>

namespace talvik::test {

// Writes past the size fail with EFBIG instead of ending the program with
// SIGXFSZ (an ignored signal stays ignored across exec). With ignoreSignal
// false the signal keeps its default action, which ends a program that does
// not ignore it itself.
inline bool limitfilesize(long bytes, bool ignoreSignal = true) {
  signal(SIGXFSZ, ignoreSignal ? SIG_IGN : SIG_DFL);
  const rlimit limit = {static_cast<rlim_t>(bytes), static_cast<rlim_t>(bytes)};
  return setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

// Every unlink, unlinkat and rmdir fails with EPERM from now on, as in a
// read-only folder.
inline bool forbidremoval() {
  sock_filter filter[] = {
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_unlink, 3, 0),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_unlinkat, 2, 0),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_rmdir, 1, 0),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EPERM),
  };
  const sock_fprog program = {static_cast<unsigned short>(sizeof filter / sizeof filter[0]),
                              filter};
  return prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
         prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}

}  // namespace talvik::test
