// The dictionary pack this build made from the installed EDICT file, if it made one: the
// build names it (or says why there is none) in JUKUGO_PACK_FILE and JUKUGO_PACK_ABSENT_WHY.
#pragma once

#include <gtest/gtest.h>

#include <string>

// Skips the test when this build has no pack. CI installs the dictionary, so there the
// tests run.
#define SKIP_WITHOUT_DICTIONARY_PACK()                                                   \
  do {                                                                                   \
    if (std::string(JUKUGO_PACK_FILE).empty()) {                                         \
      GTEST_SKIP() << "this build made no dictionary pack: " << JUKUGO_PACK_ABSENT_WHY; \
    }                                                                                    \
  } while (false)
