/*
 * Builds the host's services in the header's member order, so storage and sound receive the debug
 * output and data folder already held here, then steps both after a tick.
 */
#include "host/Runtime.h"

namespace host {

Runtime::Runtime(RuntimeConfig config)
    : debug_(std::move(config.debug)),
      random_(config.seed ? *config.seed : std::random_device{}()),
      params_(std::move(config.params)),
      dataFolder_(std::move(config.dataFolder)),
      storage_(config.saveDirectory, debug_),
      sound_(dataFolder_.empty() ? std::vector<std::filesystem::path>{}
                                 : std::vector{dataFolder_ / "sounds"},
             debug_) {}

void Runtime::afterFrame(double frameMs) {
    sound_.advance(frameMs);
    storage_.deliver();
}

}  // namespace host
