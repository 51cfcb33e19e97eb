// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/console/temp_drive.hpp"

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "common/numbered_error.hpp"
#include "platform/disk/disk.hpp"

namespace test_support {

namespace fs = std::filesystem;

// Gives a test a temporary host folder mounted as the emulated disk, and ways to make the host
// refuse work: a small or read-only tmpfs, no free descriptors, or another user's rights. Paths
// are relative to the folder and go through at(). A tmpfs has to be mounted before it is remounted
// read-only. The objects that change the process put it back in their destructors, while asUser
// leaves the change to a child process.
TempDrive::TempDrive() {
  char pattern[] = "/tmp/suite_drive.XXXXXX";
  if (::mkdtemp(pattern) == nullptr) throw std::runtime_error("mkdtemp failed");
  // mkdtemp has filled in the pattern; canonical then resolves links, so Root stays a real path
  // even where /tmp is a link.
  Root = fs::canonical(pattern).string();
  platform::disk::mount(Root, Root);
}

TempDrive::~TempDrive() {
  platform::disk::reset();
  // The last mount goes first, so one inside another comes off before its parent. All must be gone
  // before remove_all, which cannot remove a mount point.
  for (auto it = Mounts.rbegin(); it != Mounts.rend(); ++it) ::umount2(it->c_str(), MNT_DETACH);
  std::error_code ignored;
  // A test may have taken rights away from the folder; without them its entries could not be
  // removed. The error codes keep the destructor from throwing.
  fs::permissions(Root, fs::perms::owner_all, fs::perm_options::add, ignored);
  fs::remove_all(Root, ignored);
}

std::string TempDrive::at(const std::string& relative) const {
  return relative.empty() ? Root : Root + "/" + relative;
}

void TempDrive::makeFile(const std::string& relative, const std::string& bytes) const {
  std::ofstream out(at(relative), std::ios::binary);
  out << bytes;
  ASSERT_TRUE(out.good()) << relative;
}

void TempDrive::makeDir(const std::string& relative) const {
  std::error_code error;
  fs::create_directories(at(relative), error);
  ASSERT_FALSE(error) << relative << ": " << error.message();
}

std::string TempDrive::contents(const std::string& relative) const {
  std::ifstream in(at(relative), std::ios::binary);
  // A file that cannot be opened reads as an empty string.
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool TempDrive::exists(const std::string& relative) const {
  std::error_code ignored;
  // The link itself is looked at, so a dangling link counts as existing.
  return fs::exists(fs::symlink_status(at(relative), ignored));
}

std::vector<std::string> TempDrive::names(const std::string& relative) const {
  std::vector<std::string> found;
  for (const auto& entry : fs::directory_iterator(at(relative)))
    found.push_back(entry.path().filename().string());
  // The directory iterator gives no fixed order.
  std::sort(found.begin(), found.end());
  return found;
}

void TempDrive::enter(const std::string& relative) const {
  platform::disk::mount(Root, at(relative));
}

bool TempDrive::mountTmpfs(const std::string& relative, const std::string& size) {
  makeDir(relative);
  const std::string options = "size=" + size;
  if (::mount("tmpfs", at(relative).c_str(), "tmpfs", 0, options.c_str()) != 0) return false;
  // Only a mount that succeeded is kept for the destructor to undo.
  Mounts.push_back(at(relative));
  return true;
}

bool TempDrive::remountReadOnly(const std::string& relative) {
  return ::mount("tmpfs", at(relative).c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr) == 0;
}

void TempDrive::fill(const std::string& relative) const {
  std::ofstream filler(at(relative) + "/filler", std::ios::binary);
  // Each block is flushed at once, so a full file system fails the stream and ends the loop.
  const std::string block(4096, 'f');
  while (filler.write(block.data(), static_cast<std::streamsize>(block.size()))) filler.flush();
}

NoMoreFiles::NoMoreFiles() {
  // UBSan checks the dynamic type of an object through a pipe the first
  // time it meets that type; with no descriptor left it would take the
  // numbered error the test waits for as a bad object. Meet it now.
  try {
    common::raiseError(common::Err::TooManyFiles);
  } catch (const common::NumberedError&) {
  }
  struct rlimit limit;
  if (::getrlimit(RLIMIT_NOFILE, &limit) != 0) throw std::runtime_error("getrlimit failed");
  Saved = limit.rlim_cur;
  // The lowest free descriptor is how many the process may still hold.
  const int lowestFree = ::dup(0);
  if (lowestFree < 0) throw std::runtime_error("dup failed");
  ::close(lowestFree);
  // The limit is one above the highest number that may be opened. With 0 to 4 in use the lowest
  // free is 5, and a limit of 5 leaves none to give out. The hard limit stays, so the soft one can
  // be raised again.
  limit.rlim_cur = static_cast<rlim_t>(lowestFree);
  if (::setrlimit(RLIMIT_NOFILE, &limit) != 0) throw std::runtime_error("setrlimit failed");
}

NoMoreFiles::~NoMoreFiles() {
  struct rlimit limit;
  ::getrlimit(RLIMIT_NOFILE, &limit);
  limit.rlim_cur = static_cast<rlim_t>(Saved);
  ::setrlimit(RLIMIT_NOFILE, &limit);
}

AsNobody::AsNobody() {
  constexpr uid_t Nobody = 65534;
  // The group goes first, as the right to change it is lost with the user. Only the effective ids
  // change, which lets the destructor return to root.
  if (::geteuid() == 0 && ::setegid(Nobody) == 0) Switched = ::seteuid(Nobody) == 0;
}

AsNobody::~AsNobody() {
  if (!Switched) return;
  // The user comes back first, to regain the right to set the group. Later tests must not run on
  // with the wrong ids, hence the abort.
  if (::seteuid(0) != 0 || ::setegid(0) != 0) std::abort();
}

// Without root the action is not run and the result is -1. Otherwise it runs in a forked copy, so
// what it changes in memory is lost to the caller and only the exit status comes back.
int asUser(const HostUser& user, const std::function<void()>& action) {
  if (::geteuid() != 0) return -1;
  const pid_t child = ::fork();
  if (child < 0) throw std::runtime_error("fork failed");
  if (child == 0) {
    // The groups go first: once the user is switched, they can no longer be.
    if (::setgroups(user.Groups.size(), user.Groups.data()) != 0 ||
        ::setresgid(user.Gid, user.Gid, user.Gid) != 0 ||
        ::setresuid(user.Uid, user.Uid, user.Uid) != 0)
      ::_exit(2);
    int result = 0;
    try {
      action();
    } catch (const common::NumberedError& e) {
      result = e.number();
    } catch (...) {
      result = 1;
    }
    ::_exit(result);  // no exit handlers: they belong to the test's own process
  }
  int status = 0;
  if (::waitpid(child, &status, 0) != child || !WIFEXITED(status))
    throw std::runtime_error("the child working as another user did not end");
  if (WEXITSTATUS(status) == 2) throw std::runtime_error("could not become the user");
  return WEXITSTATUS(status);
}

}  // namespace test_support
