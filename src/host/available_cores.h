#pragma once
// How many cores this process may run on.
namespace baudstat {

unsigned AvailableCores();

}  // namespace baudstat
