#include "files/host_errors.h"

#include <cerrno>

#include "core/runtime_failure.h"
#include "files/file_services.h"

// The host has no interrupt 24h and no device-error prompt to replace: a
// device that fails makes the call fail with an errno, which the table below
// turns into the number the guard would have recorded. So the guard of the
// DOS routines is the translation itself and has no state to install.

namespace baudstat {

namespace {

struct HostErrorMeaning {
  HostError error;
  int eCode;
  int failureNumber;
};

// One row per errno the program tells apart. A drive that is not ready
// answers with the device-error code of the guard (2) rather than as a
// failed call: that is the number a sysop knows from "drive not ready", and
// the callers need only "not 0". An errno a file service never meets (a full
// disk) has the ECode of a general failure, and a handle the program never
// misuses (EBADF) the failure number of device I/O.
constexpr HostErrorMeaning kMeanings[] = {
    {ENOENT, ecode::kFileNotFound, failure::kFileNotFound},
    {ENOTDIR, ecode::kPathNotFound, failure::kPathNotFound},
    {ENAMETOOLONG, ecode::kPathNotFound, failure::kPathNotFound},
    {ELOOP, ecode::kPathNotFound, failure::kPathNotFound},
    {EMFILE, ecode::kTooManyFiles, failure::kTooManyFiles},
    {ENFILE, ecode::kTooManyFiles, failure::kTooManyFiles},
    {EACCES, ecode::kAccessDenied, failure::kPermissionDenied},
    {EPERM, ecode::kAccessDenied, failure::kPermissionDenied},
    {EROFS, ecode::kAccessDenied, failure::kPermissionDenied},
    {ETXTBSY, ecode::kAccessDenied, failure::kPermissionDenied},
    {EISDIR, ecode::kAccessDenied, failure::kPathFileAccess},
    {EINVAL, ecode::kAccessDenied, failure::kPathFileAccess},
    {EBADF, ecode::kInvalidHandle, failure::kDeviceIo},
    {ENOMEDIUM, ecode::kDriveNotReady, failure::kDiskNotReady},
    {ENXIO, ecode::kDriveNotReady, failure::kDiskNotReady},
    {ENODEV, ecode::kDriveNotReady, failure::kDiskNotReady},
    {EMEDIUMTYPE, ecode::kUnknownMedia, failure::kMediaError},
    {ENOSPC, ecode::kGeneralFailure, failure::kDiskFull},
    {EDQUOT, ecode::kGeneralFailure, failure::kDiskFull},
    {EFBIG, ecode::kGeneralFailure, failure::kDiskFull},
    {ENOMEM, ecode::kGeneralFailure, failure::kOutOfMemory},
};

const HostErrorMeaning* MeaningOf(HostError error) {
  for (const auto& meaning : kMeanings) {
    if (meaning.error == error) return &meaning;
  }
  return nullptr;
}

}  // namespace

int ECodeForHostError(HostError error) {
  if (error == 0) return ecode::kSuccess;
  const HostErrorMeaning* meaning = MeaningOf(error);
  return meaning != nullptr ? meaning->eCode : ecode::kGeneralFailure;
}

int FailureNumberForErrno(HostError error) {
  const HostErrorMeaning* meaning = MeaningOf(error);
  return meaning != nullptr ? meaning->failureNumber : failure::kDeviceIo;
}

}  // namespace baudstat
