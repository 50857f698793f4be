#pragma once

#include <QFutureWatcher>
#include <QObject>
#include <QThreadPool>
#include <functional>
#include <optional>

namespace kestrova::lathe {

// Runs one job at a time on a worker thread and hands its result to the window's thread;
// a newer job supersedes an older one. A job that has not started is dropped; one that is
// running finishes, but its result is dropped and the newest job starts.
class LatestJob : public QObject {
  Q_OBJECT

 public:
  // Runs on the worker; what it returns runs afterwards on the window's thread.
  using Job = std::function<std::function<void()>()>;

  explicit LatestJob(QObject* parent = nullptr);
  ~LatestJob() override;

  void Run(Job job);
  // Drops the job waiting and the result of the one running, if any.
  void Drop();
  // From a run's start until its result is handled or dropped and nothing waits.
  bool Busy() const { return busy_; }

 signals:
  void busyChanged(bool busy);

 private:
  void Start(Job job);
  void Finished();

  // A thread of its own: the chart never waits behind a long advice for a free thread.
  QThreadPool pool_;
  QFutureWatcher<std::function<void()>> watcher_;
  std::optional<Job> waiting_;
  bool dropping_ = false;
  bool busy_ = false;
};

}  // namespace kestrova::lathe
