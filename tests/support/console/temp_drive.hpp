// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

namespace test_support {

// A temporary host directory that is drive C: while the object lives: real
// files, no mock file system. The current directory is its root unless the
// test moves it (enter). Everything it made, mounts included, goes at the
// end, and C: is the host root again.
class TempDrive {
 public:
  TempDrive();
  ~TempDrive();
  TempDrive(const TempDrive&) = delete;
  TempDrive& operator=(const TempDrive&) = delete;

  // The host path of a path relative to the drive's root ("" the root).
  std::string at(const std::string& relative = "") const;
  void makeFile(const std::string& relative, const std::string& bytes = "x") const;
  void makeDir(const std::string& relative) const;
  std::string contents(const std::string& relative) const;
  bool exists(const std::string& relative) const;
  // The host names in a directory, sorted.
  std::vector<std::string> names(const std::string& relative = "") const;
  // The current directory becomes that directory of the drive.
  void enter(const std::string& relative) const;

  // A tmpfs of `size` ("64k") on a new directory; false where this process
  // may not mount (not root). Unmounted at the end.
  bool mountTmpfs(const std::string& relative, const std::string& size);
  // Makes a tmpfs mounted by mountTmpfs read-only.
  bool remountReadOnly(const std::string& relative);
  // Fills the file system of a directory until no byte is left.
  void fill(const std::string& relative) const;

 private:
  std::string Root;
  std::vector<std::string> Mounts;
};

// While it lives, the process may open no more files than it has open now.
class NoMoreFiles {
 public:
  NoMoreFiles();
  ~NoMoreFiles();
  NoMoreFiles(const NoMoreFiles&) = delete;
  NoMoreFiles& operator=(const NoMoreFiles&) = delete;

 private:
  unsigned long Saved;
};

// While it lives, a process running as root works as the user nobody, whom
// permissions stop (they do not stop root). Elsewhere it does nothing.
class AsNobody {
 public:
  AsNobody();
  ~AsNobody();
  AsNobody(const AsNobody&) = delete;
  AsNobody& operator=(const AsNobody&) = delete;

 private:
  bool Switched = false;
};

// A user of the host by its numbers alone: ownership and permissions need
// no entry in the user database.
struct HostUser {
  uid_t Uid;
  gid_t Gid;
  std::vector<gid_t> Groups;  // the supplementary groups
};

// Runs `action` in a child process that works as `user` (real, effective
// and saved ids, and its groups) and gives back the number of the numbered
// error it raised: 0 for none, 1 for anything else it threw. -1 where this
// process may not become another user (it is not root).
int asUser(const HostUser& user, const std::function<void()>& action);

}  // namespace test_support
