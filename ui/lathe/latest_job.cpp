#include "ui/lathe/latest_job.h"

#include <QtConcurrent/QtConcurrentRun>
#include <utility>

namespace kestrova::lathe {

LatestJob::LatestJob(QObject* parent) : QObject(parent) {
  pool_.setMaxThreadCount(1);
  connect(&watcher_, &QFutureWatcher<std::function<void()>>::finished, this, &LatestJob::Finished);
}

// A window closing while a job runs waits for it: the job may use what the window owns.
LatestJob::~LatestJob() {
  waiting_.reset();
  watcher_.waitForFinished();
}

void LatestJob::Run(Job job) {
  if (busy_) {
    waiting_ = std::move(job);
    dropping_ = false;
    return;
  }
  busy_ = true;
  Start(std::move(job));
  emit busyChanged(true);
}

void LatestJob::Drop() {
  waiting_.reset();
  dropping_ = busy_;
}

void LatestJob::Start(Job job) {
  watcher_.setFuture(QtConcurrent::run(&pool_, std::move(job)));
}

void LatestJob::Finished() {
  if (waiting_) {
    Job next = std::move(*waiting_);
    waiting_.reset();
    Start(std::move(next));
    return;
  }
  const std::function<void()> apply = watcher_.result();
  busy_ = false;
  emit busyChanged(false);
  if (dropping_) {
    dropping_ = false;
    return;
  }
  if (apply) apply();
}

}  // namespace kestrova::lathe
