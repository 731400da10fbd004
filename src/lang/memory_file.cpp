#include "lang/memory_file.h"

#include "base/errors.h"
#include "base/character_sets.h"
#include "base/console.h"
#include "base/file_helpers.h"
#include "lang/messages.h"
#include "lang/objects.h"
#include "base/scrambler.h"
#include "base/text_helpers.h"
#include "lang/value_printer.h"
#include "platform/os.h"

#include <algorithm>
#include <cstdint>
#include <cctype>
#include <cstring>
#include <functional>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace valdore {

namespace {

RolesPosteFichiers& roles() {
  static RolesPosteFichiers r;
  return r;
}

bool auxiliaire_ou_diapo() { return roles().auxiliaire_ou_diapo && roles().auxiliaire_ou_diapo(); }
bool mode_diapo() { return roles().mode_diapo && roles().mode_diapo(); }


// The option descri_from_app of the options object: on unless it holds faux.
bool descri_from_app() {
  try {
    return AloToBool(get_prop(StrToSym("options"), StrToSym("descri_from_app")));
  } catch (...) {
    return true;
  }
}

void ajouter_lignes_texte(std::vector<std::string>& lignes, const char* texte) {
  // The built-in definition texts are UTF-8 in the sources; the program reads its code page.
  const std::string t = utf8_en_ansi_si(texte, true);
  size_t debut = 0;
  while (debut <= t.size()) {
    size_t fin = t.find('\n', debut);
    if (fin == std::string::npos) {
      if (debut < t.size()) lignes.push_back(t.substr(debut));
      break;
    }
    std::string l = t.substr(debut, fin - debut);
    if (!l.empty() && l.back() == '\r') l.pop_back();
    lignes.push_back(std::move(l));
    debut = fin + 1;
  }
}

// The files served from built-in texts instead of the disk (the dictionary installs the
// two schema files), while descri_from_app is on.
std::function<bool(const std::string&, std::vector<std::string>&)>& source_integree() {
  static std::function<bool(const std::string&, std::vector<std::string>&)> f;
  return f;
}

bool charger_schema_integre(TMemoryFile& f) {
  if (!descri_from_app() || !source_integree()) return false;
  return source_integree()(f.nom_fichier, f.lignes);
}

void ligne_description(const std::string& nom) {
  const std::string d = description_fichier(nom);
  if (!d.empty()) console("  >>> " + d);
}

// The file name as a message argument, freed after use when texts are not interned.
class NomEnArgument {
 public:
  explicit NomEnArgument(const std::string& nom) : v_(StrToChaine(nom)) {}
  ~NomEnArgument() { liberer(v_); }
  NomEnArgument(const NomEnArgument&) = delete;
  NomEnArgument& operator=(const NomEnArgument&) = delete;
  Alo* valeur() const { return v_; }

 private:
  Alo* v_;
};

Symbole* sym(const char* nom) { return StrToSym(nom); }

// The characters the line feeder looks at: control characters, double quotes and the
// starts of comments.
struct TableFeeder {
  bool t[256] = {};
  TableFeeder() {
    for (int c = 0; c < 32; ++c) t[c] = true;
    t[static_cast<unsigned char>('"')] = t[static_cast<unsigned char>(';')] =
        t[static_cast<unsigned char>('<')] = true;
  }
};
inline bool car_a_examiner(char c) {
  static const TableFeeder table;
  return table.t[static_cast<unsigned char>(c)];
}

// The bits set in a mask of sixteen (without the processor's population count, which the
// build does not assume, the builtin is a library call).
inline unsigned bits_de_16(unsigned x) {
  x = x - ((x >> 1) & 0x5555u);
  x = (x & 0x3333u) + ((x >> 2) & 0x3333u);
  x = (x + (x >> 4)) & 0x0F0Fu;
  return (x + (x >> 8)) & 0x1Fu;
}

// The line feeds of [p, fin), sixteen bytes at a time.
size_t compter_sauts(const char* p, const char* fin) {
  size_t n = 0;
#if defined(__SSE2__)
  const __m128i lf = _mm_set1_epi8('\n');
  for (; fin - p >= 16; p += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    n += bits_de_16(static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, lf))));
  }
#endif
  for (; p < fin; ++p) n += *p == '\n';
  return n;
}

}  // namespace

void installer_roles_poste_fichiers(RolesPosteFichiers r) { roles() = std::move(r); }

RolesPosteFichiers roles_poste_fichiers_installes() { return roles(); }

// ---------------------------------------------------------------- TMemoryFile

TMemoryFile::TMemoryFile(std::string nom, char m) : nom_fichier(std::move(nom)) {
  Init();
  mode = m;
}

TMemoryFile* TMemoryFile::Create(const std::string& nom) { return new TMemoryFile(nom); }

TMemoryFile* TMemoryFile::CreateMode(const std::string& nom, char m) {
  return new TMemoryFile(nom, m);
}

void TMemoryFile::Liberer(TMemoryFile*& f) {
  try {
    delete f;
  } catch (...) {
    console("ERROR liberer sur MemoryFile");
  }
  f = nullptr;
}

void TMemoryFile::Init() {
  std::vector<std::string>().swap(lignes);
  ligne_suivante = 0;
  ligne_courante.clear();
  colonne = 1;
  longueur = 0;
  mode = '?';
  position_cle = 1;
  numero_ligne = 0;
}

bool TMemoryFile::Charger(bool rapport) {
  try {
    if (charger_schema_integre(*this)) return true;
  } catch (...) {
    // The built-in texts are not available: read the disk as usual.
    noter_exception_avalee("TMemoryFile::Charger: the built-in schema text (the disk is read instead)");
  }
  // The name may differ in case from the file's (folders copied from other systems).
  std::string chemin;
  try {
    chemin = trouver_fichier(nom_fichier);
    if (!chemin.empty() && !fichier_existe(chemin)) chemin.clear();
  } catch (...) {
    chemin.clear();
  }
  if (chemin.empty()) {
    if (rapport && !mode_diapo() && nom_fichier.find("assistant.txt") == std::string::npos) {
      try {
        const NomEnArgument nom(nom_fichier);
        tracer("ERROR: " + message("fic_existe_pas", nom.valeur()));
        ligne_description(nom_fichier);
      } catch (...) {
        noter_exception_avalee("TMemoryFile::Charger: reporting a missing file");
      }
    }
    return false;
  }
  mode = '?';
  position_cle = 1;
  try {
    FichierTexte fichier;
    ouvrir_lecture(fichier, chemin);
    // The whole file in one read, then cut at CR LF, LF or CR: a memory file holds every
    // line, whatever its length (a document on one line, as interchange files often are,
    // is one line).
    // The read text's room is kept from one load to the next, up to a few megabytes: a
    // file of megabytes is not given fresh memory, page by page, at every load. (A load
    // made while another is under way, from a report, reads into room of its own.)
    static thread_local std::string tampon;
    static thread_local bool tampon_pris = false;
    std::string propre;
    const bool partage = !tampon_pris;
    std::string& contenu = partage ? tampon : propre;
    struct Rendre {
      bool partage;
      ~Rendre() {
        if (!partage) return;
        tampon_pris = false;
        if (tampon.capacity() > (8u << 20)) std::string().swap(tampon);
      }
    } rendre{partage};
    if (partage) tampon_pris = true;
    fichier.lire_reste_dans(contenu);
    const std::string cle = cle_principale();
    const char* p = contenu.data();
    const char* const fin = p + contenu.size();
    // The next LF and the next CR, each looked for again only once passed (a file with one
    // kind of line end only is still scanned once).
    auto chercher = [&](const char* depuis, char c) {
      const void* t = std::memchr(depuis, c, static_cast<size_t>(fin - depuis));
      return t ? static_cast<const char*>(t) : fin;
    };
    const char* lf = chercher(p, '\n');
    const char* cr = chercher(p, '\r');
    // Room for every line at once (a file with CR line ends alone grows the list as usual).
    lignes.reserve(lignes.size() + 1 + compter_sauts(p, fin));
    while (p < fin) {
      if (lf < p) lf = chercher(p, '\n');
      if (cr < p) cr = chercher(p, '\r');
      const char* q = lf < cr ? lf : cr;
      // The last line, when it is most of the text (a document on one line), takes the read
      // text itself rather than a copy of it; a short last line is copied (it would hold
      // the room of the whole file).
      const char* apres = q;
      if (apres < fin) {
        const bool retour = *apres == '\r';
        ++apres;
        if (retour && apres < fin && *apres == '\n') ++apres;
      }
      const bool brouillee = mode == '1' || (mode == '?' && q > p && *p == '!');
      std::string l;
      if (apres == fin && !brouillee && static_cast<size_t>(q - p) * 2 > contenu.size()) {
        const size_t debut = static_cast<size_t>(p - contenu.data());
        contenu.resize(debut + static_cast<size_t>(q - p));
        contenu.erase(0, debut);
        l = std::move(contenu);
      } else {
        l.assign(p, q);
      }
      if (mode == '1') {
        l = decoder_pos(cle, position_cle, l);
      } else if (mode == '?') {
        if (!l.empty() && l[0] == '!') {
          mode = '1';
          l = decoder_pos(cle, position_cle, l.substr(1));
        } else {
          mode = '0';
        }
      }
      lignes.push_back(std::move(l));
      if (apres == fin) break;  // (the read text may have gone into the last line)
      p = apres;
    }
    const bool bon = fichier.erreur() == 0;
    fermer_fichier(fichier, nom_fichier);
    if (!bon) throw erreur_gene("read error");
    return true;
  } catch (...) {
    if (rapport) {
      try {
        const NomEnArgument nom(nom_fichier);
        tracer("ERROR: \"" + message("fic_pas_charge", nom.valeur()));
        ligne_description(nom_fichier);
      } catch (...) {
        noter_exception_avalee("TMemoryFile::Charger: reporting a file not loaded");
      }
    }
    return false;
  }
}

void TMemoryFile::LigneSuivante(bool commentaires_pv, bool commentaires_xml) {
  for (;;) {
    if (ligne_suivante >= 0 && static_cast<size_t>(ligne_suivante) < lignes.size()) {
      ligne_courante = lignes[static_cast<size_t>(ligne_suivante)];
      ++ligne_suivante;
      numero_ligne = ligne_suivante;
    } else {
      ligne_courante.assign(1, MARQUE_FIN);
      numero_ligne = static_cast<int>(lignes.size()) + 1;
    }
    if (ligne_courante.empty()) continue;
    longueur = static_cast<int>(ligne_courante.size());
    colonne = 1;
    if (ligne_courante[0] == MARQUE_FIN) return;
    // One walk: control characters become blanks, leading blanks are passed over, and a
    // comment outside double quotes ends the line (";") or is removed (XML). Runs of
    // ordinary characters are passed over at once.
    char* d = ligne_courante.data();
    size_t n = static_cast<size_t>(longueur);
    size_t i = 0;
    while (i < n && (static_cast<unsigned char>(d[i]) < 32 || d[i] == ' ')) d[i++] = ' ';
    colonne = static_cast<int>(i) + 1;
    bool entre_guillemets = false;
    for (;;) {
#if defined(__SSE2__)
      // Sixteen bytes at a time while they hold no comment start: their control characters
      // become blanks and their double quotes only flip the quoted state. A block with a
      // ";" (when it ends the line) or a "<!" (when comments are removed) goes byte by byte
      // up to that character.
      size_t jusqua = n;
      while (i + 17 <= n) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
        __m128i fins = _mm_setzero_si128();
        if (commentaires_pv) fins = _mm_cmpeq_epi8(v, _mm_set1_epi8(';'));
        if (commentaires_xml) {
          const __m128i apres = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i + 1));
          fins = _mm_or_si128(fins, _mm_and_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('<')),
                                                  _mm_cmpeq_epi8(apres, _mm_set1_epi8('!'))));
        }
        const unsigned masque_fins = static_cast<unsigned>(_mm_movemask_epi8(fins));
        if (masque_fins) {
          jusqua = i + static_cast<size_t>(__builtin_ctz(masque_fins)) + 1;
          break;
        }
        const __m128i controle = _mm_cmpeq_epi8(_mm_min_epu8(v, _mm_set1_epi8(31)), v);
        if (_mm_movemask_epi8(controle))
          _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i),
                           _mm_or_si128(_mm_andnot_si128(controle, v),
                                        _mm_and_si128(controle, _mm_set1_epi8(' '))));
        const unsigned guillemets =
            static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi8('"'))));
        if (bits_de_16(guillemets) & 1) entre_guillemets = !entre_guillemets;
        i += 16;
      }
      while (i < jusqua && !car_a_examiner(d[i])) ++i;
      if (i >= n) break;
      if (i >= jusqua) continue;
#else
      while (i < n && !car_a_examiner(d[i])) ++i;
      if (i >= n) break;
#endif
      const char c = d[i];
      if (static_cast<unsigned char>(c) < 32) {
        d[i++] = ' ';
      } else if (c == '"') {
        entre_guillemets = !entre_guillemets;
        ++i;
      } else if (!entre_guillemets && c == ';' && commentaires_pv) {
        longueur = static_cast<int>(i);
        break;
      } else if (!entre_guillemets && c == '<' && commentaires_xml &&
                 ligne_courante.compare(i, 4, "<!--") == 0) {
        sauter_commentaire_xml(*this, static_cast<int>(i) + 1);
        // Go on at the same position, in the line as it now is.
        d = ligne_courante.data();
        n = static_cast<size_t>(longueur);
      } else {
        ++i;
      }
    }
    if (colonne <= longueur) return;
  }
}

void sauter_commentaire_xml(TMemoryFile& f, int debut) {
  static const std::string alt = "alt_encoding=\"";
  std::string& l = f.ligne_courante;
  const size_t depart = static_cast<size_t>(debut - 1);
  size_t pos = depart + 4;  // 0-based, after "<!--"
  for (;;) {
    // A comment ends at its first "-->", whatever it holds (a lone double quote in a comment
    // must not swallow the rest of the file). Only that part of the line is looked at: a
    // line may hold a whole document.
    const size_t fin = pos < l.size() ? l.find("-->", pos) : std::string::npos;
    const size_t borne = fin == std::string::npos ? l.size() : fin;
    // An alt_encoding="..." inside the comment names the alternative encoding (the last
    // one of the comment).
    for (size_t a = pos; a < borne;) {
      a = std::string_view(l.data(), borne).find(alt, a);
      if (a == std::string::npos) break;
      const size_t v = a + alt.size();
      const size_t ferme = l.find('"', v);
      if (ferme != std::string::npos) f.encodage_alternatif = l.substr(v, ferme - v);
      ++a;
    }
    if (fin != std::string::npos) {
      l.erase(depart, fin + 3 - depart);
      f.longueur = static_cast<int>(l.size());
      return;
    }
    // The comment goes on at the next line, joined with nothing between.
    if (f.ligne_suivante >= 0 && static_cast<size_t>(f.ligne_suivante) < f.lignes.size()) {
      pos = l.size();
      std::string suite = f.lignes[static_cast<size_t>(f.ligne_suivante)];
      for (char& c : suite)
        if (static_cast<unsigned char>(c) < 32) c = ' ';
      l += suite;
      ++f.ligne_suivante;
      f.numero_ligne = f.ligne_suivante;
      continue;
    }
    l.erase(depart);
    f.longueur = static_cast<int>(l.size());
    return;
  }
}

bool TMemoryFile::Sauver(bool /*drapeau*/) {
  try {
    FichierTexte fichier;
    ouvrir_ecriture_fichier(fichier, nom_fichier);
    for (const std::string& l : lignes) fichier.ecrire_ligne(l);
    return fermer_fichier(fichier, nom_fichier);
  } catch (...) {
    return false;
  }
}

bool charger_avec_compte(TMemoryFile& f, bool rapport, int& n) {
  const bool r = f.Charger(rapport);
  if (!f.lignes.empty()) {
    n = entier_de_texte(f.lignes.front(), 1);
    f.lignes.erase(f.lignes.begin());
  } else {
    n = 0;
  }
  return r;
}

// ---------------------------------------------------------------- objects as lines

void ajouter_objet_lignes(TMemoryFile& f, const std::string& options, Alo* objet) {
  if (auxiliaire_ou_diapo() || !est_objet(objet)) return;
  bool premiere = true;
  for (Propriete* p = static_cast<Objet*>(objet)->premiere; p; p = p->suivant) {
    if (!p->valeur || est_ovni(p->valeur)) continue;
    f.lignes.push_back((premiere ? "{" : " ") + p->en_texte(options));
    premiere = false;
  }
  if (premiere) f.lignes.push_back("{");
  f.lignes.push_back("} ");
}

void installer_source_integree(std::function<bool(const std::string&, std::vector<std::string>&)> source) {
  source_integree() = std::move(source);
}

std::function<bool(const std::string&, std::vector<std::string>&)> source_integree_installee() {
  return source_integree();
}

void ajouter_lignes_de_texte(std::vector<std::string>& lignes, const std::string& texte) {
  ajouter_lignes_texte(lignes, texte.c_str());
}

void liberer_fichier_memoire(Alo* objet) {
  if (!est_objet(objet) && !est_symbole(objet)) return;
  Symbole* cle = sym("MemoryFile");
  Alo* enveloppe = get_prop(objet, cle);
  if (!enveloppe) return;
  auto* mf = etranger_de<TMemoryFile>(enveloppe);
  del_prop(objet, cle, true);
  TMemoryFile::Liberer(mf);
}

void liberer_fichiers_memoire(Alo*& liste) {
  for (Alo* l = liste; l && l->genre() == Genre::liste; l = cdr(l)) {
    try {
      liberer_fichier_memoire(car(l));
    } catch (...) {
      noter_exception_avalee("liberer_fichiers_memoire: freeing a memory file");
    }
  }
  liberer(liste);
  liste = nullptr;
}

}  // namespace valdore
