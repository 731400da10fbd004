// The local update site of the update tests: the files of a folder served over HTTP on
// 127.0.0.1 under /applis/vld10/, with their list, the checksum list and its signature made
// with the tests' private key (a served file's bytes may differ from the signed ones).
#pragma once

#include "build_paths.h"
#include "platform/os.h"
#include "support/temp_folder.h"
#include "web/update_files.h"

#include <cstdio>
#include <map>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <string>

namespace valdore::essai {

inline std::string hex_maj(const std::string& o) {
  std::string r;
  char b[3];
  for (unsigned char c : o) {
    std::snprintf(b, sizeof b, "%02x", c);
    r += b;
  }
  return r;
}

// The signature of the message with the tests' private key.
inline std::string signer_maj(const std::string& message) {
  const std::string pem =
      lire(std::string(VALDORE_TEST_DATA_DIR) + "/web/data/update/test_private_key.pem");
  BIO* bio = BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size()));
  EVP_PKEY* cle = PEM_read_bio_PrivateKey(bio, nullptr, nullptr, nullptr);
  EVP_MD_CTX* ctx = EVP_MD_CTX_new();
  unsigned char sig[64];
  size_t n = sizeof sig;
  EVP_DigestSignInit(ctx, nullptr, nullptr, nullptr, cle);
  EVP_DigestSign(ctx, sig, &n, reinterpret_cast<const unsigned char*>(message.data()),
                 message.size());
  EVP_MD_CTX_free(ctx);
  EVP_PKEY_free(cle);
  BIO_free(bio);
  return std::string(reinterpret_cast<char*>(sig), n);
}

// The tests' public key, which verifies signer_maj's signatures.
inline std::string cle_publique_essai() {
  return lire(std::string(VALDORE_TEST_DATA_DIR) + "/web/data/update/test_public_key.pem");
}

// Writes the site into the folder: its list, its files, and the checksum list, signed or not.
inline void publier_site_maj(const std::string& site,
                             const std::map<std::string, std::string>& fichiers,
                             const std::map<std::string, std::string>& servis = {},
                             bool signe = true) {
  std::string liste = "(", sommes;
  for (const auto& [chemin, corps] : fichiers) {
    liste += "{[chemin \"" + chemin + "\"] [date 10/11/2022] [type texte]}";
    sommes += sha256_hex(corps) + " " + chemin + "\n";
    // The site serves the file under its name with the blank ("%20" in the address).
    if (!chemin_maj_sur(chemin)) continue;
    std::string nom = chemin;
    for (size_t i = nom.find("%20"); i != std::string::npos; i = nom.find("%20"))
      nom.replace(i, 3, " ");
    const std::string local = joindre_chemin(site, nom);
    creer_dossier(dossier_de(local));
    poser(local, servis.count(chemin) ? servis.at(chemin) : corps);
  }
  poser(joindre_chemin(site, "update.txt"), liste + ")");
  poser(joindre_chemin(site, "update.sha256"), sommes);
  poser(joindre_chemin(site, "update.sha256.sig"),
        hex_maj(signe ? signer_maj(sommes) : std::string(64, 'x')));
}

}  // namespace valdore::essai
