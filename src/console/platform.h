/*
 * Bundles the devices and file services into one object that the console code works through. The
 * devices and the file system are held by reference, so their owners must keep them alive as long
 * as the Platform.
 */
#pragma once
// Everything the program takes from the machine it runs on, in one place.
#include "console/clock.h"
#include "console/display.h"
#include "files/environment.h"
#include "files/file_system.h"
#include "console/keyboard.h"
#include "console/speaker.h"
#include "files/text_files.h"
#include "console/text_screen.h"
#include "console/video.h"

namespace baudstat {

struct Platform {
  Platform(TextScreen& screenIn, Keyboard& keyboardIn, Clock& clockIn, Speaker& speakerIn,
           VideoSource& videoIn, FileSystem& filesIn, Display& displayIn, Environment environmentIn)
      : screen(screenIn), keyboard(keyboardIn), clock(clockIn), speaker(speakerIn), video(videoIn),
        files(filesIn), display(displayIn), environment(std::move(environmentIn)), textFiles(filesIn) {}

  TextScreen& screen;
  Keyboard& keyboard;
  Clock& clock;
  Speaker& speaker;
  VideoSource& video;
  FileSystem& files;
  Display& display;
  // Held by value, unlike the members above; textFiles is built on the same FileSystem that files
  // refers to.
  Environment environment;
  TextFiles textFiles;
};

}  // namespace baudstat
