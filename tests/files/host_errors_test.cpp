// The one table from host errors to what the program makes of them: the
// failure number a failing file raises, beside the ECode a service answers.
#include "files/host_errors.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "core/runtime_failure.h"
#include "files/file_services.h"

namespace baudstat {
namespace {

struct MeaningCase {
  HostError error;
  int failureNumber;
  int eCode;
};

class HostErrorMeanings : public ::testing::TestWithParam<MeaningCase> {};

TEST_P(HostErrorMeanings, GiveTheFailureNumberAndTheECode) {
  const MeaningCase& c = GetParam();
  EXPECT_EQ(FailureNumberForErrno(c.error), c.failureNumber) << c.error;
  EXPECT_EQ(ECodeForHostError(c.error), c.eCode) << c.error;
}

INSTANTIATE_TEST_SUITE_P(
    Errors, HostErrorMeanings,
    ::testing::Values(MeaningCase{ENOENT, failure::kFileNotFound, ecode::kFileNotFound},
                      MeaningCase{ELOOP, failure::kPathNotFound, ecode::kPathNotFound},
                      MeaningCase{EACCES, failure::kPermissionDenied, ecode::kAccessDenied},
                      // The two columns part here: a directory opened as a file.
                      MeaningCase{EISDIR, failure::kPathFileAccess, ecode::kAccessDenied},
                      MeaningCase{ENOSPC, failure::kDiskFull, ecode::kGeneralFailure},
                      MeaningCase{EFBIG, failure::kDiskFull, ecode::kGeneralFailure},
                      MeaningCase{ENOMEM, failure::kOutOfMemory, ecode::kGeneralFailure},
                      MeaningCase{EBADF, failure::kDeviceIo, ecode::kInvalidHandle},
                      MeaningCase{ENOMEDIUM, failure::kDiskNotReady, ecode::kDriveNotReady},
                      MeaningCase{EMEDIUMTYPE, failure::kMediaError, ecode::kUnknownMedia},
                      // An errno the table does not name.
                      MeaningCase{EIO, failure::kDeviceIo, ecode::kGeneralFailure},
                      MeaningCase{EPIPE, failure::kDeviceIo, ecode::kGeneralFailure}));

}  // namespace
}  // namespace baudstat
