// Small rules the pattern's and the layout's writers share.
#pragma once

#include <QHashFunctions>

// Qt's PDF writer keeps its fonts in a hash and writes them in the hash's
// order, which a random seed per process would change from run to run; a
// file must be the same bytes every time, from the window as from the
// command line. The fixed seed holds while a PDF is made.
class FixedHashSeed {
 public:
  FixedHashSeed() : wasRandom_(QHashSeed::globalSeed() != 0) {
    if (wasRandom_) {
      QHashSeed::setDeterministicGlobalSeed();
    }
  }
  ~FixedHashSeed() {
    if (wasRandom_) {
      QHashSeed::resetRandomGlobalSeed();
    }
  }
  FixedHashSeed(const FixedHashSeed&) = delete;
  FixedHashSeed& operator=(const FixedHashSeed&) = delete;

 private:
  bool wasRandom_;
};
