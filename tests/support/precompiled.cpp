// The one source of the target that makes the test programs' precompiled
// header; CMake adds the header itself.
