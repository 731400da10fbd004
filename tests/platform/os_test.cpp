/*
 * Checks the system layer: conversion between the program's one-byte code page and UTF-8, file
 * lookup and writing, path splitting, machine information and large memory pages. Names on disk
 * are UTF-8 while the functions take and return code page text, so the file tests cross both. Each
 * file test works in a temporary folder of its own. Many tests walk a table of cases and print the
 * failing input.
 */
#include "platform/code_page.h"
#include "platform/os.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace valdore {
namespace {

namespace fs = std::filesystem;

// Takes the path as it is on disk, in UTF-8. The parent folders come first because an output
// stream does not create them.
void creer(const fs::path& p, const std::string& contenu = "x") {
  fs::create_directories(p.parent_path());
  std::ofstream(p) << contenu;
}

TEST(PageDeCode, Latin1WithTheWindows1252Range) {
  struct Cas {
    const char* page;  // bytes of the code page
    const char* utf8;
  } cas[] = {
      {"\xE9p\xE9\x65", "\xC3\xA9p\xC3\xA9\x65"},  // épée
      {"\x80", "\xE2\x82\xAC"},                    // euro sign
      {"\x8C\x9C", "\xC5\x92\xC5\x93"},            // OE oe
      {"\x93guillemets\x94", "\xE2\x80\x9Cguillemets\xE2\x80\x9D"},
      {"\x96", "\xE2\x80\x93"},  // en dash
      {"\xFF", "\xC3\xBF"},
  };
  for (const auto& c : cas) {
    // Each row is read both ways, so a character must convert to its UTF-8 form and back to the
    // same byte.
    EXPECT_EQ(vers_utf8(c.page), c.utf8) << c.page;
    EXPECT_EQ(depuis_utf8(c.utf8), c.page) << c.page;
  }
  // Every byte goes through UTF-8 and back unchanged, the undefined ones included.
  std::string tous;
  // Byte 0 is left out, which makes 255 bytes.
  for (int b = 1; b < 256; ++b) tous += static_cast<char>(b);
  EXPECT_EQ(depuis_utf8(vers_utf8(tous)), tous);
  // Characters the code page lacks become "?"; bytes that are not UTF-8 pass as they are.
  EXPECT_EQ(depuis_utf8("\xE4\xB8\xAD x"), "? x");         // a Chinese character
  // E9 would open a three-byte sequence, but the text ends there, so the byte is kept instead of
  // becoming a question mark.
  EXPECT_EQ(depuis_utf8("caf\xE9"), "caf\xE9");            // already Latin-1
  EXPECT_EQ(depuis_utf8("\xC0\x80"), "\xC0\x80");          // overlong form
  // These bytes would decode to D800, a surrogate half, which UTF-8 does not allow.
  EXPECT_EQ(depuis_utf8("\xED\xA0\x80"), "\xED\xA0\x80");  // surrogate
  EXPECT_EQ(depuis_utf8("\xF0\x9F"), "\xF0\x9F");          // cut short
}

TEST(PageDeCode, CaseFoldingCoversAccentedLetters) {
  EXPECT_TRUE(egal_sans_casse("\xC9P\xC9\x45", "\xE9p\xE9\x65"));  // ÉPÉE
  EXPECT_TRUE(egal_sans_casse("\x8C", "\x9C"));
  // The two signs lie 0x20 apart, just like É (C9) and é (E9), so folding by a fixed offset would
  // wrongly make them equal.
  EXPECT_FALSE(egal_sans_casse("\xD7", "\xF7"));  // multiplication and division signs
  EXPECT_FALSE(egal_sans_casse("ab", "abc"));
}

TEST(PageDeCode, UpperCaseIsTheInverseOfLowerCase) {
  EXPECT_EQ(majuscule_page(0xE9), 0xC9);  // é
  // The capital of FF lies outside the usual offset of 0x20: FF - 20 would give DF, which is ß.
  EXPECT_EQ(majuscule_page(0xFF), 0x9F);  // ÿ
  EXPECT_EQ(majuscule_page(0x9C), 0x8C);  // œ
  EXPECT_EQ(majuscule_page(0xDF), 0xDF);  // ß has no capital
  EXPECT_EQ(majuscule_page(0xB5), 0xB5);  // µ
  EXPECT_EQ(majuscule_page(0xF7), 0xF7);  // ÷
  // The counter is an int because an unsigned char would wrap from 255 to 0 and the loop would not
  // end.
  for (int b = 0; b < 256; ++b) {
    const auto c = static_cast<unsigned char>(b);
    // Bytes without a capital map to themselves and are passed over. For the others the way back
    // must give the same byte, so no two letters may share a capital.
    if (majuscule_page(c) != c) {
      EXPECT_EQ(minuscule_page(majuscule_page(c)), c) << b;
    }
    if (minuscule_page(c) != c) {
      EXPECT_EQ(majuscule_page(minuscule_page(c)), c) << b;
    }
  }
}

TEST(PageDeCode, Utf8SequencesAndTheirLength) {
  struct Cas {
    std::string texte;
    // Where decoding starts. In the second row it is 1, past the x: C3 gives 3 and A9 gives 41, so
    // the point is 3 * 64 + 41 = 233, or E9.
    size_t debut;
    size_t longueur;  // 0: no valid sequence there
    char32_t point;
  } cas[] = {
      {"a", 0, 1, U'a'},
      {"x\xC3\xA9", 1, 2, 0xE9},
      {"\xE2\x82\xAC", 0, 3, 0x20AC},
      {"\xF0\x9F\x98\x80", 0, 4, 0x1F600},
      {"\xF4\x8F\xBF\xBF", 0, 4, 0x10FFFF},
      {"\xF4\x90\x80\x80", 0, 0, 0},      // beyond Unicode
      {"\xA9", 0, 0, 0},                  // stray continuation byte
      {"\xF8\x88\x80\x80\x80", 0, 0, 0},  // no sequence starts so
      {"\xC3"
       "A",
       0, 0, 0},                  // missing continuation byte
      {"\xE2\x82", 0, 0, 0},      // cut by the end
      {"\xC1\xBF", 0, 0, 0},      // overlong
      {"\xE0\x80\xAF", 0, 0, 0},  // overlong
      {"\xED\xBF\xBF", 0, 0, 0},  // surrogate
  };
  for (const Cas& c : cas) {
    char32_t point = 0;
    const size_t n = sequence_utf8(c.texte, c.debut, point);
    EXPECT_EQ(n, c.longueur) << c.texte;
    // With a length of 0 there is no character to compare; a wrong length has already been
    // reported above.
    if (n > 0 && c.longueur > 0) {
      EXPECT_EQ(point, c.point) << c.texte;
      std::string encode;
      ajouter_utf8(encode, point);
      EXPECT_EQ(encode, c.texte.substr(c.debut, n));  // and encoded back to the same bytes
    }
  }
}

TEST(Fichiers, CaseInsensitiveLookupFolderByFolder) {
  essai::DossierTemporaire d;
  creer(fs::path(d.chemin()) / "Competitions" / "Coupe_2022" / "Tireurs.TXT");
  creer(fs::path(d.chemin()) / "Competitions" / "Coupe_2022" / "poules.txt");
  creer(fs::path(d.chemin()) / "Competitions" / "Coupe_2022" / "POULES.txt");
  // Stored under its UTF-8 name, while the requests below spell it with the single bytes C9 or E9.
  creer(fs::path(d.chemin()) / vers_utf8("\xC9quipes") / "a.txt");  // a folder named Équipes
  const std::string base = d.chemin();

  // An empty trouve means nothing is found. Results carry the spelling on disk with forward
  // slashes, and keep the . and .. of the request. Poules.txt has no exact match, so POULES.txt
  // comes before poules.txt, P being 50 and p 70 in hex. A file used as a folder, as in
  // Tireurs.TXT/x, finds nothing.
  struct Cas {
    std::string demande, trouve;
  } cas[] = {
      {base + "/competitions/COUPE_2022/tireurs.txt",
       base + "/Competitions/Coupe_2022/Tireurs.TXT"},
      {base + "/Competitions/Coupe_2022/Tireurs.TXT",
       base + "/Competitions/Coupe_2022/Tireurs.TXT"},
      // An exact match wins, then the first of the others in byte order.
      {base + "/Competitions/Coupe_2022/poules.txt", base + "/Competitions/Coupe_2022/poules.txt"},
      {base + "/Competitions/Coupe_2022/Poules.txt", base + "/Competitions/Coupe_2022/POULES.txt"},
      // Windows separators, and accented names compared in the program's code page.
      {base + "\\COMPETITIONS\\coupe_2022\\TIREURS.txt",
       base + "/Competitions/Coupe_2022/Tireurs.TXT"},
      {base + "/\xE9QUIPES/A.TXT", base + "/\xC9quipes/a.txt"},
      {base + "/Competitions/./coupe_2022/../Coupe_2022/poules.TXT",
       base + "/Competitions/./Coupe_2022/../Coupe_2022/POULES.txt"},
      {base + "/Competitions/Coupe_2023/tireurs.txt", ""},
      {base + "/Competitions/Coupe_2022/Tireurs.TXT/x", ""},
      {"", ""},
  };
  for (const auto& c : cas) EXPECT_EQ(trouver_fichier(c.demande), c.trouve) << c.demande;
  EXPECT_TRUE(fichier_existe(base + "/\xC9quipes/a.txt"));
  EXPECT_TRUE(dossier_existe(base + "\\Competitions"));
}

TEST(Fichiers, ListingsMatchPatternsIgnoringCase) {
  essai::DossierTemporaire d;
  for (const char* n : {"a.vdw", "B.VDW", "notes.txt", "c.vdw.bak"}) creer(fs::path(d / n));
  // A folder whose name fits the pattern, to show that the file listing leaves it out.
  fs::create_directories(fs::path(d / "Sous.vdw"));
  // Sorted by bytes, so the capital B precedes a. The pattern must cover the whole name, which
  // excludes c.vdw.bak.
  EXPECT_EQ(lister_fichiers(d.chemin(), "*.vdw"), (std::vector<std::string>{"B.VDW", "a.vdw"}));
  EXPECT_EQ(lister_fichiers(d.chemin()).size(), 4u);
  EXPECT_EQ(lister_dossiers(d.chemin()), std::vector<std::string>{"Sous.vdw"});
  EXPECT_TRUE(lister_fichiers(d / "absent").empty());
  // A star may stand for nothing, as the last one in a*b*c* does, while a question mark takes
  // exactly one character, so a?b refuses ab.
  struct Cas {
    const char *nom, *motif;
    bool oui;
  } cas[] = {{"Valdore20220108_10-05.log", "valdore*.LOG", true},
             {"abc", "a?c", true},
             {"abc", "a*b*c*", true},
             {"ab", "a?b", false},
             {"", "*", true},
             {"x.txt", "*.vdw", false}};
  for (const auto& c : cas)
    EXPECT_EQ(correspond_motif(c.nom, c.motif), c.oui) << c.nom << " " << c.motif;
}

TEST(Fichiers, SafeWriteReplacesWholeOrNotAtAll) {
  essai::DossierTemporaire d;
  const std::string f = d / "etat.txt";
  ASSERT_TRUE(ecrire_fichier_sur(f, "first"));
  ASSERT_TRUE(ecrire_fichier_sur(f, "second version"));
  EXPECT_EQ(lire_fichier(f), "second version");
  EXPECT_EQ(lister_fichiers(d.chemin()),
            std::vector<std::string>{"etat.txt"});  // no temporary left

  if (::geteuid() != 0) {  // root writes anywhere
    // Only the folder loses its write permission; etat.txt itself stays writable. The refusal
    // therefore shows that the write needs to create something in the folder rather than overwrite
    // the file in place.
    fs::permissions(d.chemin(), fs::perms::owner_write, fs::perm_options::remove);
    EXPECT_FALSE(ecrire_fichier_sur(f, "third"));
    // Given back so that the folder's contents can be deleted again.
    fs::permissions(d.chemin(), fs::perms::owner_write, fs::perm_options::add);
    EXPECT_EQ(lire_fichier(f), "second version");
  }
  EXPECT_FALSE(ecrire_fichier_sur(d / "missing/folder/x.txt", "x"));
  // A missing file gives no value at all, which differs from the empty text of an empty file.
  EXPECT_FALSE(lire_fichier(d / "missing.txt").has_value());
}

TEST(Fichiers, CopyRenameDeleteAndFolders) {
  essai::DossierTemporaire d;
  ASSERT_TRUE(creer_dossier(d / "a/b/c"));
  // A folder that is already there counts as success.
  EXPECT_TRUE(creer_dossier(d / "a/b/c"));
  ASSERT_TRUE(ecrire_fichier_sur(d / "a/x.txt", "x"));
  EXPECT_TRUE(copier_fichier(d / "a/x.txt", d / "a/y.txt", false));
  // The last argument allows replacing an existing target; without it the copy is refused.
  EXPECT_FALSE(copier_fichier(d / "a/x.txt", d / "a/y.txt", false));
  EXPECT_TRUE(copier_fichier(d / "a/x.txt", d / "a/y.txt", true));
  EXPECT_TRUE(renommer_fichier(d / "a/y.txt", d / "a/b/z.txt"));
  EXPECT_TRUE(fichier_existe(d / "a/b/z.txt"));
  EXPECT_TRUE(supprimer_fichier(d / "a/b/z.txt"));
  EXPECT_FALSE(supprimer_fichier(d / "a/b/z.txt"));
}

TEST(Chemins, PartsOfAPath) {
  EXPECT_EQ(dossier_de("a/b/c.txt"), "a/b");
  EXPECT_EQ(dossier_de("C:\\Valdore\\Ressources1\\options.opt"), "C:\\Valdore\\Ressources1");
  EXPECT_EQ(nom_de("C:\\Valdore\\langues.opt"), "langues.opt");
  // The root keeps its slash; an empty result would be the same as for a bare name such as x.
  EXPECT_EQ(dossier_de("/x"), "/");
  EXPECT_EQ(dossier_de("x"), "");
  EXPECT_EQ(joindre_chemin("a/", "b"), "a/b");
  EXPECT_EQ(joindre_chemin("a", "b"), "a/b");
  EXPECT_EQ(joindre_chemin("", "b"), "b");
}

TEST(Systeme, ComputerExecutableAndAddresses) {
  EXPECT_FALSE(nom_ordinateur().empty());
  EXPECT_EQ(nom_ordinateur().find('.'), std::string::npos);
  EXPECT_TRUE(fichier_existe(chemin_executable()));
  // Tied to the name of the test program: renaming that build target means changing this too.
  EXPECT_EQ(nom_de(chemin_executable()), "test_platform");
  // The list may be empty on a machine without a network, and then the loop checks nothing.
  for (const std::string& a : adresses_ipv4_locales()) {
    EXPECT_NE(a, "127.0.0.1");
    EXPECT_NE(a, "0.0.0.0");
    EXPECT_EQ(std::count(a.begin(), a.end(), '.'), 3) << a;
  }
  const std::string t = texte_adresses_locales();
  // The loopback address is the text's fallback, present only when the list is empty.
  EXPECT_TRUE(adresses_ipv4_locales().empty() ? t == "127.0.0.1"
                                              : t.find("127.0.0.1") == std::string::npos);
}

TEST(Systeme, ConfigurationFolderFollowsXdg) {
  const char* ancien = std::getenv("XDG_CONFIG_HOME");
  // Copied at once, because the pointer from getenv may no longer hold after setenv changes the
  // variable.
  std::string garde = ancien ? ancien : "";
  setenv("XDG_CONFIG_HOME", "/tmp/cfg", 1);
  EXPECT_EQ(dossier_configuration(), "/tmp/cfg/Valdore");
  unsetenv("XDG_CONFIG_HOME");
  EXPECT_EQ(dossier_configuration(), std::string(std::getenv("HOME")) + "/.config/Valdore");
  // The environment belongs to the whole process, so later tests would see the change. If the
  // variable was not set before, it is already unset here.
  if (ancien) setenv("XDG_CONFIG_HOME", garde.c_str(), 1);
}

TEST(Systeme, LargePagesAreAlignedFreshAndWholeForAnySize) {
  // Sizes on both sides of a page boundary: one byte more than a page has its last byte in a
  // second page.
  for (const size_t octets :
       {size_t{1}, GRANDE_PAGE - 1, GRANDE_PAGE, GRANDE_PAGE + 1, 5 * GRANDE_PAGE}) {
    auto* p = static_cast<unsigned char*>(prendre_grandes_pages(octets));
    ASSERT_NE(p, nullptr) << octets;
    EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % GRANDE_PAGE, 0u) << octets;
    EXPECT_EQ(p[0], 0);
    EXPECT_EQ(p[octets - 1], 0);
    // Every byte asked for can be written, up to the last.
    std::memset(p, 0x5A, octets);
    EXPECT_EQ(p[octets - 1], 0x5A);
    // Given back with the size that was asked for, not a rounded one.
    rendre_grandes_pages(p, octets);
  }
  EXPECT_EQ(prendre_grandes_pages(0), nullptr);
  // Rounding this size up to a whole page would exceed size_t and wrap to a small number; the
  // answer must be null instead.
  EXPECT_EQ(prendre_grandes_pages(SIZE_MAX - 10), nullptr);
  // Releasing null has to be harmless; returning from the call is the whole check.
  rendre_grandes_pages(nullptr, GRANDE_PAGE);
}

}  // namespace
}  // namespace valdore
