/*
 * Computes SHA-256 digests and checks Ed25519 signatures with OpenSSL functions looked up at run
 * time. The headers give only the types; a single list of names produces both the table of
 * pointers and the code that fills it. Both public functions ask for that table first and give a
 * negative answer when it is null.
 */
#include "platform/signatures.h"

#include <dlfcn.h>
#include <memory>
#include <openssl/evp.h>
#include <openssl/pem.h>

namespace valdore {

namespace {

// Every function the checks call, found once by name in libcrypto.
#define VALDORE_FONCTIONS_CRYPTO(X) \
  X(BIO_free)                       \
  X(BIO_new_mem_buf)                \
  X(EVP_Digest)                     \
  X(EVP_DigestVerify)               \
  X(EVP_DigestVerifyInit)           \
  X(EVP_MD_CTX_free)                \
  X(EVP_MD_CTX_new)                 \
  X(EVP_PKEY_free)                  \
  X(EVP_PKEY_get_id)                \
  X(EVP_sha256)                     \
  X(PEM_read_bio_PUBKEY)

// The shared library of OpenSSL's ABI 3, as the set-up script installs it.
const char* const BIBLIOTHEQUE_CRYPTO = "libcrypto.so.3";

// One pointer per listed function, named like it and typed from its declaration. decltype does not
// evaluate its operand, so no link-time reference to libcrypto arises. A new call needs its name
// added to the list.
struct Crypto {
#define X(f) decltype(&::f) f = nullptr;
  VALDORE_FONCTIONS_CRYPTO(X)
#undef X
};

std::unique_ptr<Crypto> charger_crypto() {
  void* bibliotheque = dlopen(BIBLIOTHEQUE_CRYPTO, RTLD_NOW | RTLD_LOCAL);
  if (!bibliotheque) return nullptr;
  auto c = std::make_unique<Crypto>();
// A single missing symbol rejects the whole library, so callers need test only the table's pointer
// and not each function.
#define X(f)                                                        \
  c->f = reinterpret_cast<decltype(&::f)>(dlsym(bibliotheque, #f)); \
  if (!c->f) {                                                      \
    dlclose(bibliotheque);                                          \
    return nullptr;                                                 \
  }
  VALDORE_FONCTIONS_CRYPTO(X)
#undef X
  return c;
}

// libcrypto, loaded on the first check and kept to the end of the process; nothing when it
// cannot be loaded.
const Crypto* crypto() {
  // Initialised once, even with several threads calling. A failed load is remembered too: the null
  // pointer stays and no later call tries again.
  static const Crypto* const charge = charger_crypto().release();
  return charge;
}

}  // namespace

std::optional<std::string> empreinte_sha256(const std::string& octets) {
  const Crypto* k = crypto();
  if (!k) return std::nullopt;
  unsigned char d[EVP_MAX_MD_SIZE];
  unsigned int n = 0;
  if (k->EVP_Digest(octets.data(), octets.size(), d, &n, k->EVP_sha256(), nullptr) != 1)
    return std::nullopt;
  return std::string(reinterpret_cast<const char*>(d), n);
}

bool verifier_ed25519(const std::string& pem, const std::string& message,
                      const std::string& signature) {
  const Crypto* k = crypto();
  if (!k || signature.size() != 64) return false;
  // The BIO reads the PEM text in place, so pem must outlive it. The owners below are destroyed in
  // reverse order: context, key, then BIO.
  std::unique_ptr<BIO, decltype(k->BIO_free)> bio(
      k->BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())), k->BIO_free);
  if (!bio) return false;
  std::unique_ptr<EVP_PKEY, decltype(k->EVP_PKEY_free)> cle(
      k->PEM_read_bio_PUBKEY(bio.get(), nullptr, nullptr, nullptr), k->EVP_PKEY_free);
  // Without the type test, a PEM key of another algorithm would go on to the verification.
  if (!cle || k->EVP_PKEY_get_id(cle.get()) != EVP_PKEY_ED25519) return false;
  std::unique_ptr<EVP_MD_CTX, decltype(k->EVP_MD_CTX_free)> ctx(k->EVP_MD_CTX_new(),
                                                                k->EVP_MD_CTX_free);
  // The digest argument is null because Ed25519 does its own hashing and takes the whole message
  // in one call.
  if (!ctx || k->EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, cle.get()) != 1)
    return false;
  // Failure can be 0 or a negative number, so only exactly 1 counts as a match.
  return k->EVP_DigestVerify(
             ctx.get(), reinterpret_cast<const unsigned char*>(signature.data()), signature.size(),
             reinterpret_cast<const unsigned char*>(message.data()), message.size()) == 1;
}

}  // namespace valdore
