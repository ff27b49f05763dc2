#pragma once
// The workers that make the per-pole files of an export (pole sheets, C4
// records) at once, one per core: the main thread gathers what each file
// needs and hands it over; a task touches nothing but what it was given and
// the file it writes.
#include <QString>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace exports {

// Workers of the per-pole exports: n, or one per core when n is 0 (the
// default).
void FixeTravailleurs(int n);
int Travailleurs();

// For tests: the next n threads the exports start fail to start, as when the
// system has no thread left to give (std::system_error).
void FixeEchecsDemarrage(int n);
// Starts a thread running f, or throws std::system_error.
std::thread DemarreThread(std::function<void()> f);

class Atelier {
public:
    explicit Atelier(int travailleurs = Travailleurs());
    // Waits for every task given.
    ~Atelier();
    Atelier(const Atelier&) = delete;
    Atelier& operator=(const Atelier&) = delete;

    // Runs tache on a worker; waits first while two tasks a worker are
    // waiting, so that what the main thread gathers keeps pace with what the
    // workers write. A task must catch its own failures.
    void lance(std::function<void()> tache);
    // Waits until every task given has ended: what they wrote is then seen
    // by the caller.
    void attend();
    // The workers that could not be started, and why: empty when every one
    // started. Their tasks are run by the others, or by the caller's own
    // thread in lance when none started.
    QString demarrage() const { return m_demarrage; }

private:
    void travaille();

    // The queue and its locks, made anew for each export.
    struct File {
        std::mutex verrou;
        std::condition_variable tache;
        std::condition_variable fin;
        std::deque<std::function<void()>> taches;
        int enCours = 0;
        bool arret = false;
    };
    std::unique_ptr<File> m_f = std::make_unique<File>();
    size_t m_limite;
    std::vector<std::thread> m_travailleurs;
    QString m_demarrage;
};

}
