// Checksums and signatures of downloaded files (the program's update): SHA-256 and Ed25519
// through OpenSSL's libcrypto, loaded on the first check, not at start-up, so that a program
// that checks nothing does not pay for the dynamic loader's work on it. When libcrypto cannot
// be loaded, no checksum is computed and no signature holds: a download is then refused, never
// taken unchecked.
#pragma once

#include <optional>
#include <string>

namespace valdore {

// The SHA-256 digest of the bytes (32 bytes); nothing when libcrypto cannot be loaded.
std::optional<std::string> empreinte_sha256(const std::string& octets);

// Whether signature (64 bytes) is the Ed25519 signature of message by the public key in PEM
// form; false for a key that is not an Ed25519 one, a malformed key or signature, and when
// libcrypto cannot be loaded.
bool verifier_ed25519(const std::string& pem, const std::string& message,
                      const std::string& signature);

}  // namespace valdore
