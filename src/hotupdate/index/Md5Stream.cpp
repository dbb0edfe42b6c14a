#include "hotupdate/index/Md5Stream.h"

#include <openssl/evp.h>

#include "hotupdate/index/EncryptUtils.h"

namespace halvor {

void Md5Stream::Free::operator()(evp_md_ctx_st* context) const { EVP_MD_CTX_free(context); }

Md5Stream::Md5Stream() : m_Context(EVP_MD_CTX_new()) {
    if (m_Context && EVP_DigestInit_ex(m_Context.get(), EVP_md5(), nullptr) != 1) m_Context.reset();
}

Md5Stream::~Md5Stream() = default;
Md5Stream::Md5Stream(Md5Stream&&) noexcept = default;
Md5Stream& Md5Stream::operator=(Md5Stream&&) noexcept = default;

void Md5Stream::Add(const void* data, std::size_t size) {
    if (m_Context && size > 0 && EVP_DigestUpdate(m_Context.get(), data, size) != 1) m_Context.reset();
}

std::string Md5Stream::FinishHex() {
    if (!m_Context) return {};
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    const bool ok = EVP_DigestFinal_ex(m_Context.get(), digest, &size) == 1;
    m_Context.reset();
    return ok ? EncryptUtils::ToHex({digest, size}) : std::string();
}

} // namespace halvor
