/*
 * Queues text as keys, either line-end character giving Enter, so "\r\n" gives two, and counts
 * reads made with the queue empty.
 */
#include "doubles/memory_keyboard.h"

namespace baudstat {

void MemoryKeyboard::TypeText(const char* text) {
  for (; *text != '\0'; ++text) {
    const auto c = static_cast<uint8_t>(*text);
    if (c == '\n' || c == '\r') {
      Type(kEnterKey);
    } else {
      Type(Key{c, 0});
    }
  }
}

Key MemoryKeyboard::ReadKey() {
  if (keys_.empty()) {
    ++readsPastEnd_;
    return kEscapeKey;
  }
  const Key key = keys_.front();
  keys_.pop_front();
  return key;
}

}  // namespace baudstat
