#include "platform/dao/LockFile.h"

#include "platform/vcl/Exception.h"

namespace dao {

LockFile::LockFile(int fd, UnicodeString path) : fd_(fd), path_(std::move(path)) {}
LockFile::~LockFile() = default;
std::unique_ptr<LockFile> LockFile::Acquire(const UnicodeString&, bool) { return nullptr; }
UnicodeString LockFile::PathFor(const UnicodeString& p) { return p; }
bool DeleteLockFile(const UnicodeString&) { return false; }

} // namespace dao
