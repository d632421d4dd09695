/*
 * Runs a job's work on a GTask pool thread and its follow-up from the task's completion callback.
 * Both functions sit in one Job, which the task owns and deletes.
 */
#include "background.h"

#include <gio/gio.h>

#include <utility>

namespace tarnwick::shell::webkitgtk {
namespace {

struct Job {
  std::function<void()> work;
  std::function<void()> then;
};

void run_job(GTask* task, gpointer, gpointer data, GCancellable*) {
  static_cast<Job*>(data)->work();
  g_task_return_boolean(task, TRUE);
}

void job_done(GObject*, GAsyncResult* result, gpointer) {
  static_cast<Job*>(g_task_get_task_data(G_TASK(result)))->then();
}

}  // namespace

void run_in_background(std::function<void()> work, std::function<void()> then) {
  auto* job = new Job{std::move(work), std::move(then)};
  GTask* task = g_task_new(nullptr, nullptr, job_done, nullptr);
  g_task_set_task_data(task, job, [](gpointer data) { delete static_cast<Job*>(data); });
  g_task_run_in_thread(task, run_job);
  // Drops only the creator's reference; the running task keeps its own until job_done has been
  // called.
  g_object_unref(task);
}

}  // namespace tarnwick::shell::webkitgtk
