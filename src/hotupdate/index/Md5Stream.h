// A running MD5: bytes added piece by piece (a file as it is written), the hex digest at the end.
// Used by one thread at a time.
#pragma once
#include <cstddef>
#include <memory>
#include <string>

struct evp_md_ctx_st;

namespace halvor {

class Md5Stream {
public:
    Md5Stream();
    ~Md5Stream();
    Md5Stream(Md5Stream&&) noexcept;
    Md5Stream& operator=(Md5Stream&&) noexcept;

    void Add(const void* data, std::size_t size);
    // The 32 lower-case hex digits of everything added; empty when the library failed on the way.
    // Ends the stream: later calls add nothing and return empty.
    std::string FinishHex();

private:
    struct Free {
        void operator()(evp_md_ctx_st* context) const;
    };
    std::unique_ptr<evp_md_ctx_st, Free> m_Context;
};

} // namespace halvor
