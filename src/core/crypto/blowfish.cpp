#include "core/crypto/blowfish.h"

#include <gcrypt.h>

#include <cstring>
#include <mutex>
#include <utility>

namespace arkelon {

namespace {

void initialiseLibrary() {
    static std::once_flag once;
    std::call_once(once, [] {
        gcry_check_version(nullptr);
        // Keys live in ordinary memory and are wiped by hand; no locked pool is needed.
        gcry_control(GCRYCTL_DISABLE_SECMEM, 0);
        gcry_control(GCRYCTL_INITIALIZATION_FINISHED, 0);
    });
}

}  // namespace

Blowfish::~Blowfish() {
    if (handle_) gcry_cipher_close(handle_);
}

Blowfish::Blowfish(Blowfish&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}

Blowfish& Blowfish::operator=(Blowfish&& other) noexcept {
    if (this != &other) {
        if (handle_) gcry_cipher_close(handle_);
        handle_ = std::exchange(other.handle_, nullptr);
    }
    return *this;
}

bool Blowfish::setKey(std::string_view key) {
    if (!isUsableKey(key)) return false;
    initialiseLibrary();
    if (!handle_ && gcry_cipher_open(&handle_, GCRY_CIPHER_BLOWFISH, GCRY_CIPHER_MODE_ECB, 0) != 0) {
        handle_ = nullptr;
        return false;
    }
    // A key whose schedule repeats an S-box entry is as usable as any other typed key.
    gcry_cipher_ctl(handle_, GCRYCTL_SET_ALLOW_WEAK_KEY, nullptr, 1);
    const gcry_error_t error = gcry_cipher_setkey(handle_, key.data(), key.size());
    return error == 0 || gcry_err_code(error) == GPG_ERR_WEAK_KEY;
}

void Blowfish::encrypt(unsigned char* data, size_t length) const {
    gcry_cipher_encrypt(handle_, data, length, nullptr, 0);
}

void Blowfish::decrypt(unsigned char* data, size_t length) const {
    gcry_cipher_decrypt(handle_, data, length, nullptr, 0);
}

bool isUsableKey(std::string_view key) { return !key.empty() && key.size() <= kMaxKeyBytes; }

void wipeBytes(void* data, size_t length) {
    if (length) explicit_bzero(data, length);
}

void wipeSecret(std::string& secret) {
    // The whole capacity: a key shortened earlier leaves its tail behind the size.
    secret.resize(secret.capacity());
    wipeBytes(secret.data(), secret.size());
    secret.clear();
}

}  // namespace arkelon
