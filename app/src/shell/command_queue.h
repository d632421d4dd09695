// Runs the page's command calls away from the window's thread, so a long conversion never
// freezes the window, and hands their answers back in the order the calls came.
#pragma once

#include <condition_variable>
#include <deque>
#include <expected>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "shell/shell.h"

namespace tarnwick::shell {

class CommandQueue {
 public:
  using Answer = std::expected<std::string, std::string>;
  using Reply = std::move_only_function<void(Answer)>;

  // Runs `handler` on a thread of its own, one call at a time. `wake` is called on that thread
  // whenever answers are ready; it must get deliver() called soon on the window's thread.
  CommandQueue(CommandHandler handler, std::function<void()> wake);
  CommandQueue(const CommandQueue&) = delete;
  CommandQueue& operator=(const CommandQueue&) = delete;
  // Waits for the running call, if any; calls not yet started are dropped unanswered.
  ~CommandQueue();

  // Queues a call; `reply` gets its answer, called from deliver().
  void push(std::string name, std::string args_json, Reply reply);

  // Hands every ready answer to its reply, in the order the calls were pushed. Call it on the
  // window's thread.
  void deliver();

 private:
  struct Call {
    std::string name;
    std::string args_json;
    Reply reply;
  };
  struct Done {
    Reply reply;
    Answer answer;
  };

  void work();

  CommandHandler handler_;
  std::function<void()> wake_;
  std::mutex mutex_;
  std::condition_variable wanted_;
  std::deque<Call> calls_;
  std::deque<Done> done_;
  bool stopping_ = false;
  std::thread worker_;  // last: it starts once everything above exists
};

}  // namespace tarnwick::shell
