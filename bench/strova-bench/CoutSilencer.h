#ifndef STROVA_BENCH_COUTSILENCER_H
#define STROVA_BENCH_COUTSILENCER_H

#include <iostream>
#include <streambuf>

namespace StrovaBench {

// Sends standard output to nowhere while alive. The library's own lines (the
// statistical recognizer prints every score) are still formatted, so their
// cost stays in the timings.
class CoutSilencer {
public:
    explicit CoutSilencer(bool active);
    ~CoutSilencer();
    CoutSilencer(const CoutSilencer&) = delete;
    CoutSilencer& operator=(const CoutSilencer&) = delete;

private:
    class NullBuffer : public std::streambuf {
    protected:
        int_type overflow(int_type c) override { return traits_type::not_eof(c); }
        std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
    };

    NullBuffer sink;
    std::streambuf* saved;
};

} // namespace StrovaBench

#endif
