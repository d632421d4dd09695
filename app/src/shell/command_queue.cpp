/*
 * A worker thread takes calls from calls_ oldest first, runs the handler and puts the answers in
 * done_, from where deliver() passes them to their replies. mutex_ guards both queues and
 * stopping_, and is released around the handler, wake_ and the replies.
 */
#include "command_queue.h"

#include <utility>

namespace tarnwick::shell {

CommandQueue::CommandQueue(CommandHandler handler, std::function<void()> wake)
    : handler_(std::move(handler)), wake_(std::move(wake)), worker_([this] { work(); }) {}

CommandQueue::~CommandQueue() {
  {
    std::lock_guard lock(mutex_);
    // Set under the lock: otherwise the worker could test it, miss the notification and sleep on,
    // and join() would hang.
    stopping_ = true;
  }
  wanted_.notify_one();
  worker_.join();
}

void CommandQueue::push(std::string name, std::string args_json, Reply reply) {
  {
    std::lock_guard lock(mutex_);
    calls_.push_back({std::move(name), std::move(args_json), std::move(reply)});
  }
  wanted_.notify_one();
}

void CommandQueue::deliver() {
  std::deque<Done> ready;
  {
    std::lock_guard lock(mutex_);
    // Swapped out so that the replies run unlocked; a reply may then call push() without a
    // deadlock.
    ready.swap(done_);
  }
  for (Done& done : ready) done.reply(std::move(done.answer));
}

void CommandQueue::work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wanted_.wait(lock, [this] { return stopping_ || !calls_.empty(); });
    if (stopping_) return;
    Call call = std::move(calls_.front());
    calls_.pop_front();
    lock.unlock();
    Answer answer = handler_(call.name, call.args_json);
    lock.lock();
    done_.push_back({std::move(call.reply), std::move(answer)});
    lock.unlock();
    wake_();
    lock.lock();
  }
}

}  // namespace tarnwick::shell
