/*
 * Bundles the machine's services so that they can be handed on as one object. It owns just the
 * environment and the text file layer; the rest are references, so whoever builds it must keep
 * those objects alive for longer.
 */
#pragma once
// Everything the program takes from the machine it runs on, in one place.
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/environment.h"
#include "platform/file_system.h"
#include "platform/keyboard.h"
#include "platform/speaker.h"
#include "platform/text_files.h"
#include "platform/text_screen.h"
#include "platform/video.h"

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
  Environment environment;
  // Works on the same file system as files.
  TextFiles textFiles;
};

}  // namespace baudstat
