#pragma once
// What a host error (an errno value) is to the program: the ECode a file
// service answers with, and the failure number a file that fails raises.
namespace baudstat {

using HostError = int;

// The ECode a host error gives: 0 for none, 287 for one DOS had no name for.
int ECodeForHostError(HostError error);

// The failure number a host error raises: device I/O (57) for one the table
// does not name.
int FailureNumberForErrno(HostError error);

}  // namespace baudstat
