// Test program: reads one whole number with scanf, checked as the course
// programs check theirs, while a signal arrives whose handler does not
// restart system calls: a read waiting for input then fails with EINTR.
// The handler marks its arrival with "!" on standard output.

#include <csignal>
#include <cstdio>

#include <sys/time.h>
#include <unistd.h>

#include "konzole.h"

namespace {

void mark(int)
{
    [[maybe_unused]] const ssize_t written = write(STDOUT_FILENO, "!", 1);
}

}  // namespace

int main()
{
    struct sigaction action {};
    action.sa_handler = mark;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // no SA_RESTART
    sigaction(SIGALRM, &action, nullptr);
    // Once, 0.2 s after the start: long after the read has begun to wait.
    const itimerval once{{0, 0}, {0, 200000}};
    setitimer(ITIMER_REAL, &once, nullptr);

    int n;
    std::printf("n = ");
    overCeleCislo(std::scanf("%d", &n));
    std::printf("[%d]\n", n);
    return 0;
}
