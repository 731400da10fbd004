#include "base/texts.h"

#include "base/code_page.h"
#include "base/file_helpers.h"
#include "base/interaction.h"
#include "base/text_helpers.h"
#include "build_paths.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <system_error>

namespace valdore {

namespace {

bool latin = true;
bool capitales_auto = true;
int taille_libelle = 0;

ListeTextes principale;
ListeTextes documents;
ListeTextes* active = &principale;
EtatLangues langues;

bool est_chiffre_c(char c) { return c >= '0' && c <= '9'; }

// Positions are indexes here; npos when absent.
constexpr size_t NPOS = std::string::npos;

}  // namespace

// ---------------------------------------------------------------------------------------
// Tables

namespace {

// A hash of the key taken eight bytes at a time (keys are short: this is most of a lookup).
uint32_t hacher(std::string_view t) {
  const char* p = t.data();
  size_t n = t.size();
  uint64_t h = 0x9E3779B97F4A7C15ull ^ n;
  while (n >= 8) {
    uint64_t bloc;
    std::memcpy(&bloc, p, 8);
    h = (h ^ bloc) * 0xBF58476D1CE4E5B9ull;
    h ^= h >> 31;
    p += 8;
    n -= 8;
  }
  if (n > 0) {
    uint64_t bloc = 0;
    std::memcpy(&bloc, p, n);
    h = (h ^ bloc) * 0x94D049BB133111EBull;
    h ^= h >> 29;
  }
  h *= 0xBF58476D1CE4E5B9ull;
  return static_cast<uint32_t>(h ^ (h >> 32));
}

}  // namespace

const ListeTextes::Case* ListeTextes::trouver(std::string_view cle, uint32_t h) const {
  if (cases_.empty()) return nullptr;
  size_t masque = cases_.size() - 1;
  for (size_t i = h & masque;; i = (i + 1) & masque) {
    const Case& c = cases_[i];
    if (c.indice == 0) return nullptr;
    if (c.hachage == h && entrees_[c.indice - 1].cle.size() == cle.size() &&
        std::memcmp(c.cle, cle.data(), cle.size()) == 0)
      return &c;
  }
}

void ListeTextes::agrandir() {
  size_t taille = cases_.empty() ? 64 : cases_.size() * 2;
  std::vector<Case> nouvelles(taille);
  size_t masque = taille - 1;
  for (const Case& c : cases_) {
    if (c.indice == 0) continue;
    size_t i = c.hachage & masque;
    while (nouvelles[i].indice != 0) i = (i + 1) & masque;
    nouvelles[i] = c;
  }
  cases_.swap(nouvelles);
}

namespace {

// Guards the first cleaning of a view (lookups may come from several threads).
std::mutex& verrou_vues() {
  static std::mutex m;
  return m;
}

}  // namespace

// A copy or a move takes the views already cleaned along: they depend on the text alone. The
// bytes referred to are shared, never changed, so the copy's cle and texte stay valid.
ListeTextes::Entree::Entree(const Entree& o) : cle(o.cle), texte(o.texte) {
  if (const Vues* v = o.vues_.load(std::memory_order_acquire)) vues_.store(new Vues(*v));
}

ListeTextes::Entree::Entree(Entree&& o) noexcept : cle(o.cle), texte(o.texte) {
  vues_.store(o.vues_.exchange(nullptr));
}

ListeTextes::Entree& ListeTextes::Entree::operator=(const Entree& o) {
  if (this != &o) *this = Entree(o);
  return *this;
}

ListeTextes::Entree& ListeTextes::Entree::operator=(Entree&& o) noexcept {
  if (this == &o) return *this;
  cle = o.cle;
  texte = o.texte;
  delete vues_.exchange(o.vues_.exchange(nullptr));
  return *this;
}

ListeTextes::Entree::~Entree() { delete vues_.load(std::memory_order_relaxed); }

void ListeTextes::Entree::oublier_vues() { delete vues_.exchange(nullptr); }

void ListeTextes::Entree::remplacer(std::string_view c, std::string_view t) {
  cle = c;
  texte = t;
  oublier_vues();
}

const std::string& ListeTextes::Entree::vu(bool latin) const {
  const Vues* v = vues_.load(std::memory_order_acquire);
  if (!v) {
    const std::lock_guard<std::mutex> verrou(verrou_vues());
    v = vues_.load(std::memory_order_relaxed);
    if (!v) {
      auto* fait = new Vues{nettoyer_texte_selon(std::string(texte), true),
                            nettoyer_texte_selon(std::string(texte), false)};
      vues_.store(fait, std::memory_order_release);
      v = fait;
    }
  }
  return latin ? v->latin : v->autre;
}

void ListeTextes::ajouter(std::string_view cle, std::string_view texte) {
  // The key in lower case, then the text, appended to the added bytes.
  std::string& octets = ouvrir_ajouts(cle.size() + texte.size());
  const size_t debut = octets.size();
  for (char c : cle) octets.push_back(minuscule_car(c));
  octets.append(texte);
  const std::string_view tout = std::string_view(octets).substr(debut);
  ajouter_vues(tout.substr(0, cle.size()), tout.substr(cle.size()));
}

std::string& ListeTextes::ouvrir_ajouts(size_t n) {
  // A buffer shared with a copy of the table, or without the room, is left as it is (entries
  // refer into it) and a fresh one opened: growing it in place would move its bytes.
  if (!ajouts_ || ajouts_.use_count() > 1 || ajouts_->capacity() - ajouts_->size() < n) {
    const size_t avant = ajouts_ ? ajouts_->capacity() : 0;
    if (ajouts_ && !ajouts_->empty()) tampons_.push_back(std::move(ajouts_));
    ajouts_ = std::make_shared<std::string>();
    ajouts_->reserve(std::max({n, size_t{4096}, std::min(avant * 2, size_t{1} << 20)}));
  }
  return *ajouts_;
}

void ListeTextes::adopter_fichier(std::shared_ptr<const std::string> octets) {
  tampons_.push_back(std::move(octets));
}

void ListeTextes::ajouter_vues(std::string_view k, std::string_view texte) {
  uint32_t h = hacher(k);
  if (const Case* trouvee = trouver(k, h)) {
    Case& c = const_cast<Case&>(*trouvee);
    entrees_[c.indice - 1].remplacer(k, texte);
    c.cle = k.data();
    return;
  }
  if ((entrees_.size() + 1) * 2 > cases_.size()) agrandir();
  entrees_.emplace_back(k, texte);
  size_t masque = cases_.size() - 1;
  size_t i = h & masque;
  while (cases_[i].indice != 0) i = (i + 1) & masque;
  cases_[i] = Case{h, static_cast<uint32_t>(entrees_.size()), k.data()};
}

const ListeTextes::Entree* ListeTextes::entree(std::string_view cle) const {
  const Case* c = trouver(cle, hacher(cle));
  if (!c) {
    // Keys are stored lower case; most callers already give them so, so the copy is made
    // only when the first probe misses.
    std::string k = minuscules(cle);
    if (k == cle) return nullptr;
    c = trouver(k, hacher(k));
  }
  return c ? &entrees_[c->indice - 1] : nullptr;
}

const std::string_view* ListeTextes::chercher(std::string_view cle) const {
  const Entree* e = entree(cle);
  return e ? &e->texte : nullptr;
}

void ListeTextes::reserver(size_t n) {
  entrees_.reserve(n);
  if (!cases_.empty()) {
    while ((n + 1) * 2 > cases_.size()) agrandir();
    return;
  }
  size_t taille = 64;
  while ((n + 1) * 2 > taille) taille *= 2;
  cases_.assign(taille, Case{});
}

void ListeTextes::vider() {
  entrees_.clear();
  cases_.clear();
  tampons_.clear();
  ajouts_.reset();
}

void ajouter_texte(ListeTextes& table, const std::string& cle, const std::string& texte) {
  table.ajouter(cle, texte);
}

std::string chercher_texte(const ListeTextes& table, const std::string& cle) {
  const std::string_view* t = table.chercher(cle);
  return t ? std::string(*t) : std::string();
}

void liberer_textes(ListeTextes& table) { table.vider(); }

ListeTextes& table_principale() { return principale; }
ListeTextes& table_documents() { return documents; }
ListeTextes& table_active() { return *active; }
void activer_table(ListeTextes& table) { active = &table; }

TexteDocumentsActif::TexteDocumentsActif() : precedente_(active) { active = &documents; }
TexteDocumentsActif::~TexteDocumentsActif() { active = precedente_; }

bool alphabet_latin() { return latin; }
void fixer_alphabet_latin(bool oui) { latin = oui; }
bool majuscules_automatiques() { return capitales_auto; }
void fixer_majuscules_automatiques(bool oui) { capitales_auto = oui; }
int size_of_label() { return taille_libelle; }
EtatLangues& etat_langues() { return langues; }

// ---------------------------------------------------------------------------------------
// Lookups

std::string texte_brut(const std::string& cle) {
  const std::string_view* t = active->chercher(cle);
  if (t) return std::string(*t);
  return "?" + cle + "?";
}

std::string texte(const std::string& cle) {
  if (const ListeTextes::Entree* e = active->entree(cle)) return e->vu(latin);
  return nettoyer_texte("?" + cle + "?");
}

std::string texte_maj(const std::string& cle) {
  std::string t = texte(cle);
  if (capitales_auto && latin && !t.empty()) t[0] = majuscule_car(t[0]);
  return t;
}

std::string texte_pourcent(const std::string& cle) {
  if (const std::string_view* t = active->chercher(cle + "%")) return std::string(*t);
  return texte_brut(cle);
}

std::string texte_accorde_brut(const std::string& cle, const std::string& autre) {
  return accorder_texte_avec(texte_brut(cle), autre);
}

std::string texte_accorde(const std::string& cle, const std::string& autre) {
  return nettoyer_texte(texte_accorde_brut(cle, autre));
}

std::string texte_pluriel(const std::string& cle) { return texte_accorde(cle, "(+)"); }

std::string texte_selon_nombre(const std::string& cle, long long nombre) {
  return texte_accorde(cle, nombre >= 2 ? "(+)" : "");
}

// ---------------------------------------------------------------------------------------
// Menu accelerators

namespace {
bool lettre_ou_chiffre(unsigned char c) {
  if (std::isalnum(c)) return true;
  // Letters of the upper half of the Western code page (accented letters).
  return c >= 0xC0 && c != 0xD7 && c != 0xF7;
}
}  // namespace

std::string ajouter_raccourci(const std::string& libelle, std::string& lettres_utilisees) {
  if (!latin) return libelle;
  for (size_t i = 0; i + 1 < libelle.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(libelle[i]);
    if (!lettre_ou_chiffre(c)) continue;
    char m = minuscule_car(libelle[i]);
    if (lettres_utilisees.find(m) != NPOS) continue;
    lettres_utilisees.insert(lettres_utilisees.begin(), m);
    std::string r = libelle;
    r.insert(i, "&");
    return r;
  }
  for (char l = 'z'; l >= 'a'; --l) {
    if (lettres_utilisees.find(l) == NPOS) {
      lettres_utilisees.insert(lettres_utilisees.begin(), l);
      return std::string("&") + l + ": " + libelle;
    }
  }
  return libelle;
}

std::string texte_menu(const std::string& cle, std::string& lettres_utilisees) {
  if (latin) return ajouter_raccourci(texte_maj(cle), lettres_utilisees);
  return texte(cle);
}

// ---------------------------------------------------------------------------------------
// Grammar markup

GenreNombre lire_genre_nombre(const std::string& t, bool inferer) {
  GenreNombre r;
  if (!t.empty() && t[0] == '(') {
    size_t fin = t.find(')');
    std::string groupe = t.substr(0, fin == NPOS ? t.size() : fin + 1);
    if (groupe.find('m') != NPOS)
      r.genre = 'm';
    else if (groupe.find('f') != NPOS)
      r.genre = 'f';
    else if (groupe.find('n') != NPOS)
      r.genre = 'n';
    if (groupe.find('0') != NPOS)
      r.nombre = '0';
    else if (groupe.find('+') != NPOS)
      r.nombre = '+';
  }
  if (inferer) {
    size_t crochet = t.find('[');
    if (crochet != NPOS) {
      size_t pos = crochet;
      if (crochet + 1 < t.size() && est_chiffre_c(t[crochet + 1])) {
        size_t barre = t.find('|', crochet + 1);
        if (barre != NPOS) pos = barre;
      }
      if (r.nombre == '?' && t.find('|', pos) == NPOS) r.nombre = '0';
      if (r.genre == '?' && t.find('/', pos) == NPOS) r.genre = 'm';
    } else {
      if (r.genre == '?') r.genre = 'm';
      if (r.nombre == '?') r.nombre = '0';
    }
  }
  return r;
}

std::string choisir_genre(const std::string& t, char genre) {
  if (!latin) return t;
  size_t b1 = t.find('/');
  if (b1 == NPOS) return t;
  if (genre == 'm') return t.substr(0, b1);
  size_t b2 = t.find('/', b1 + 1);
  if (b2 == NPOS) return t.substr(b1 + 1);
  if (genre == 'f') return t.substr(b1 + 1, b2 - b1 - 1);
  return t.substr(b2 + 1);
}

namespace {

// Replaces each group "[...]" of the text, from its "[" to the first "]" after it, left to
// right, by what `remplacement` makes of the group's content; a "[" without "]" ends the
// walk. With `sauter_remplacement` the next "[" is sought after the replacement, otherwise
// from one character after the start of the replaced group (inside the replacement).
template <typename Remplacement>
std::string remplacer_groupes(const std::string& texte, Remplacement remplacement,
                              bool sauter_remplacement) {
  std::string t = texte;
  size_t debut = t.find('[');
  while (debut != NPOS) {
    size_t fin = t.find(']', debut + 1);
    if (fin == NPOS) break;
    const std::string r = remplacement(t.substr(debut + 1, fin - debut - 1));
    t.replace(debut, fin - debut + 1, r);
    // An empty replacement leaves the next group right at the start: look there again.
    debut = t.find('[', debut + (sauter_remplacement ? r.size() : std::min<size_t>(1, r.size())));
  }
  return t;
}

}  // namespace

std::string accorder_genre(const std::string& texte_in, char genre) {
  auto accorder = [genre](const std::string& contenu) {
    size_t barre = contenu.find('|');
    if (barre == NPOS) return choisir_genre(contenu, genre);
    return "[" + choisir_genre(contenu.substr(0, barre), genre) + "|" +
           choisir_genre(contenu.substr(barre + 1), genre) + "]";
  };
  return remplacer_groupes(texte_in, accorder, false);
}

std::string accorder_nombre(const std::string& texte_in, char nombre) {
  auto accorder = [nombre](const std::string& contenu) {
    size_t barre = contenu.find('|');
    std::string partie = contenu;
    if (barre != NPOS)
      partie = nombre == '0' ? contenu.substr(0, barre) : contenu.substr(barre + 1);
    return partie.find('/') != NPOS ? "[" + partie + "]" : partie;
  };
  return remplacer_groupes(texte_in, accorder, true);
}

std::string oter_marques_ordre(const std::string& texte_in) {
  std::string t = texte_in;
  for (char d = '1'; d <= '3'; ++d) {
    std::string marque = {'^', d};
    size_t p = t.find(marque);
    while (p != NPOS) {
      bool avant_blanc = p == 0 || t[p - 1] == ' ';
      t.erase(p, 2);
      if (avant_blanc && p < t.size() && t[p] == ' ') {
        // One of the two blanks goes with the mark (at the start: the one that follows).
        t.erase(p == 0 ? p : p - 1, 1);
        if (p > 0) --p;
      }
      p = t.find(marque, p);
    }
    std::string lien = {'[', d, '|'};
    p = t.find(lien);
    while (p != NPOS) {
      t.erase(p + 1, 2);
      p = t.find(lien, p + 1);
    }
  }
  return t;
}

std::string accorder_texte_avec(const std::string& texte_in, const std::string& autre) {
  if (!latin) return texte_in;
  std::string t = oter_marques_ordre(texte_in);
  GenreNombre mien = lire_genre_nombre(t, false);
  GenreNombre sien = lire_genre_nombre(autre, false);
  if (mien.genre == '?' && sien.genre != '?') {
    mien.genre = sien.genre;
    t = accorder_genre(t, mien.genre);
  }
  if (mien.nombre == '?' && sien.nombre != '?') {
    mien.nombre = sien.nombre;
    t = accorder_nombre(t, mien.nombre);
  }
  std::string marque = {'(', mien.genre, mien.nombre, ')'};
  size_t ouvre = t.find('(');
  size_t ferme = ouvre == NPOS ? NPOS : t.find(')', ouvre + 1);
  if (ouvre != NPOS && ferme != NPOS) {
    t.replace(ouvre, ferme - ouvre + 1, marque);
  } else {
    t.insert(0, marque);
  }
  return t;
}

size_t crochet_fermant(const std::string& t, size_t pos) {
  int niveau = 0;
  for (size_t i = pos; i < t.size(); ++i) {
    if (t[i] == '[') {
      ++niveau;
    } else if (t[i] == ']') {
      if (--niveau == 0) return i;
    }
  }
  return NPOS;
}

std::string nettoyer_texte(const std::string& texte_in) {
  return nettoyer_texte_selon(texte_in, latin);
}

std::string nettoyer_texte_selon(const std::string& texte_in, bool latin) {
  std::string t = texte_in;
  // 1. Argument marks, with their digit.
  for (size_t p = t.find('^'); p != NPOS; p = t.find('^', p)) {
    size_t n = (p + 1 < t.size() && est_chiffre_c(t[p + 1])) ? 2 : 1;
    t.erase(p, n);
  }
  if (!latin) return t;
  // 2. Short groups in parentheses: gender and number markers.
  for (size_t p = t.find('('); p != NPOS;) {
    size_t f = t.find(')', p + 1);
    size_t longueur = f == NPOS ? t.size() - p : f - p + 1;
    if (longueur <= 6) {
      t.erase(p, longueur);
      p = t.find('(', p);
    } else {
      p = t.find('(', p + 1);
    }
  }
  // 3. Brackets: the singular and the masculine, without argument numbers.
  for (size_t p = t.find('['); p != NPOS; p = t.find('[')) {
    size_t f = crochet_fermant(t, p);
    size_t fin_contenu = f == NPOS ? t.size() : f;
    std::string contenu = t.substr(p + 1, fin_contenu - p - 1);
    size_t chiffres = 0;
    while (chiffres < contenu.size() && est_chiffre_c(contenu[chiffres])) ++chiffres;
    if (chiffres > 0 && chiffres < contenu.size() && contenu[chiffres] == '|')
      contenu.erase(0, chiffres + 1);
    size_t barre = contenu.find('|');
    if (barre != NPOS) contenu.erase(barre);
    size_t oblique = contenu.find('/');
    if (oblique != NPOS) contenu.erase(oblique);
    t.replace(p, (f == NPOS ? t.size() : f + 1) - p, contenu);
  }
  return t;
}

// ---------------------------------------------------------------------------------------
// Positions and case-insensitive tests

size_t pos_depuis(const std::string& sous, const std::string& t, size_t depart) {
  if (depart < 1 || sous.empty()) return 0;
  size_t p = t.find(sous, depart - 1);
  return p == NPOS ? 0 : p + 1;
}

size_t pos_arriere(const std::string& sous, const std::string& t, size_t depart) {
  if (depart < 1 || sous.empty() || sous.size() > t.size()) return 0;
  size_t p = t.rfind(sous, depart - 1);
  return p == NPOS ? 0 : p + 1;
}

bool finit_par(const std::string& t, const std::string& fin) {
  if (fin.size() > t.size()) return false;
  return minuscules(t.substr(t.size() - fin.size())) == minuscules(fin);
}

bool commence_par(const std::string& t, const std::string& debut) {
  if (debut.size() > t.size()) return false;
  return minuscules(t.substr(0, debut.size())) == minuscules(debut);
}

// ---------------------------------------------------------------------------------------
// Loading

namespace {

const char* const ENTETE_TEXTES = "#textes_valdore=";

bool valeur_oui(const std::string& v) {
  std::string m = minuscules(trim_espaces(v));
  return m != "no" && m != "non";
}

void avertir(const std::string& message) { attention(message); }

// The lines of a text, one after the other (ended by CR LF, LF or CR). The next CR and
// the next LF are each sought once past the line that ends at the other (a file with CR line
// ends only is not searched to its end for an LF at every line).
class LecteurLignes {
 public:
  explicit LecteurLignes(std::string_view t) : t_(t) {}
  bool fin() const { return pos_ >= t_.size(); }
  std::string_view suivante() {
    const size_t d = pos_;
    if (lf_ <= d) lf_ = chercher('\n', d);
    if (cr_ <= d) cr_ = chercher('\r', d);
    const size_t f = std::min(lf_, cr_);
    pos_ = f + 1;
    if (f < t_.size() && t_[f] == '\r' && pos_ < t_.size() && t_[pos_] == '\n') ++pos_;
    return t_.substr(d, f - d);
  }

 private:
  size_t chercher(char c, size_t d) const {
    if (d >= t_.size()) return t_.size();
    const void* p = std::memchr(t_.data() + d, c, t_.size() - d);
    return p ? static_cast<size_t>(static_cast<const char*>(p) - t_.data()) : t_.size();
  }
  std::string_view t_;
  size_t pos_ = 0, lf_ = 0, cr_ = 0;
};

// Without the blanks at its ends (the blanks that trim_espaces takes off).
std::string_view sans_blancs_autour(std::string_view t) {
  while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
  while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
  return t;
}

// Lower-cases in place the part of the buffer that the view shows, and gives it back.
std::string_view en_minuscules(std::string& tampon, std::string_view partie) {
  char* p = tampon.data() + (partie.data() - tampon.data());
  for (size_t i = 0; i < partie.size(); ++i)
    p[i] = static_cast<char>(minuscule_page(static_cast<unsigned char>(p[i])));
  return partie;
}

}  // namespace

bool charger_fichier_textes(ListeTextes& table, const std::string& chemin, bool interactif,
                            SorteTextes sorte) {
  if (!std::filesystem::exists(chemin)) {
    if (interactif)
      avertir("Fichier des textes non trouv\xE9.\rFile of the texts not found.\r" + chemin);
    return false;
  }
  // The file is read whole and walked line by line in place: start-up reads it before its
  // first window, and a copy of each line, key and text would cost more than the reading.
  // The table keeps these bytes: its entries refer into them (keys lower-cased in place).
  auto octets = std::make_shared<std::string>();
  std::string& contenu = *octets;
  const bool lu = lire_contenu(chemin, contenu);
  latin = true;
  taille_libelle = 0;
  LecteurLignes lignes(contenu);
  const std::string_view entete = lignes.suivante();
  if (!lu || contenu.empty() || entete.substr(0, std::strlen(ENTETE_TEXTES)) != ENTETE_TEXTES) {
    if (interactif) avertir("ERREUR - ERROR");
    return false;
  }
  size_t oblique = entete.find('/');
  if (oblique != NPOS) {
    size_t pv = entete.find(';', oblique + 1);
    std::string code = minuscules(entete.substr(oblique + 1, pv == NPOS ? NPOS : pv - oblique - 1));
    switch (sorte) {
      case SorteTextes::principale:
        langues.code_principal = code;
        langues.chemin_principal = chemin;
        break;
      case SorteTextes::secondaire:
        langues.code_secondaire = code;
        langues.chemin_secondaire = chemin;
        break;
      default:
        langues.code_documents = code;
        langues.chemin_documents = chemin;
        break;
    }
  }
  ListeTextes fraiche;
  fraiche.adopter_fichier(octets);
  // One entry a line at most: the room made once rather than grown entry by entry.
  size_t nb_lignes = 1;
  for (const char *p = contenu.data(), *fin = p + contenu.size();
       (p = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(fin - p)))); ++p)
    ++nb_lignes;
  fraiche.reserver(nb_lignes);
  while (!lignes.fin()) {
    const std::string_view l = lignes.suivante();
    if (l.empty() || l[0] != '#') continue;
    size_t egal = l.find('=');
    if (egal == NPOS || egal < 2) continue;
    std::string_view cle = l.substr(1, egal - 1);
    std::string_view txt = l.substr(egal + 1, 255);
    if (latin) {
      cle = sans_blancs_autour(cle);
      txt = sans_blancs_autour(txt);
    }
    if (!cle.empty() && cle.back() == '$') cle.remove_suffix(1);
    const std::string_view vue_cle = en_minuscules(contenu, cle);
    if (vue_cle == "alphabet_latin") {
      latin = valeur_oui(std::string(txt));
      continue;
    }
    if (vue_cle == "majuscules_automatiques") {
      capitales_auto = valeur_oui(std::string(txt));
      continue;
    }
    if (vue_cle == "size_of_label") {
      taille_libelle = entier_de_texte(std::string(txt), 1);
      continue;
    }
    size_t et = txt.find('&');
    if (et != NPOS) txt.remove_prefix(et + 1);
    fraiche.ajouter_vues(vue_cle, txt.empty() ? std::string_view("???") : txt);
  }
  if (!fraiche.vide()) {
    table = std::move(fraiche);
    // Only the main language becomes the active table: a documents load leaves the
    // interface in its language (the document layers make the documents table active for the
    // time they compose), and a secondary file is only read into the caller's table.
    if (sorte == SorteTextes::principale) active = &table;
  }
  return true;
}

// ---------------------------------------------------------------------------------------
// Choosing a language

namespace {

const char* const ENTETE_AIDES = "#aides_valdore=";

// The first line of a file, or empty.
std::string premiere_ligne(const std::string& chemin) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(chemin, ec)) return std::string();
  FILE* f = std::fopen(chemin.c_str(), "rb");
  if (!f) return std::string();
  std::string l;
  int c;
  while ((c = std::fgetc(f)) != EOF && c != '\r' && c != '\n' && l.size() < 4096)
    l += static_cast<char>(c);
  std::fclose(f);
  return l;
}

}  // namespace

std::vector<FichierLangue> fichiers_langues(const std::string& dossier, bool aides) {
  std::vector<FichierLangue> r;
  std::error_code ec;
  const std::string entete = aides ? ENTETE_AIDES : ENTETE_TEXTES;
  for (const auto& e : std::filesystem::directory_iterator(dossier, ec)) {
    std::string nom = e.path().filename().string();
    if (!finit_par(nom, ".txt") || !e.is_regular_file(ec)) continue;
    std::string l = premiere_ligne(e.path().string());
    if (!commence_par(l, entete)) continue;
    std::string reste = l.substr(entete.size());
    size_t oblique = reste.find('/');
    FichierLangue fl;
    fl.fichier = nom;
    fl.nom = reste.substr(0, oblique);
    if (oblique != NPOS) {
      size_t pv = reste.find(';', oblique + 1);
      fl.code = minuscules(reste.substr(oblique + 1, pv == NPOS ? NPOS : pv - oblique - 1));
    }
    r.push_back(std::move(fl));
  }
  std::sort(r.begin(), r.end(),
            [](const FichierLangue& a, const FichierLangue& b) { return a.fichier < b.fichier; });
  return r;
}

std::string fichier_textes_en_usage(SorteTextes sorte) {
  const EtatLangues& l = etat_langues();
  std::string chemin = sorte == SorteTextes::principale   ? l.chemin_principal
                       : sorte == SorteTextes::secondaire ? l.chemin_secondaire
                                                          : l.chemin_documents;
  if (chemin.empty() && sorte == SorteTextes::documents) chemin = l.chemin_principal;
  return chemin.empty() ? std::string() : std::filesystem::path(chemin).filename().string();
}

bool choisir_langue(const std::string& dossier, bool aides, SorteTextes sorte, std::string& code,
                    std::string& fichier) {
  std::vector<FichierLangue> langues_dispo = fichiers_langues(dossier, aides);
  std::string titre;
  if (aides) {
    titre = sorte == SorteTextes::principale
                ? "&Langue principale (aide) - Main language (help)"
                : "&Langue secondaire (aide) - Secondary language (help)";
  } else if (sorte == SorteTextes::principale) {
    titre = "&Langue principale - Main language";
  } else if (sorte == SorteTextes::secondaire) {
    titre = "&Langue secondaire - Secondary language";
  } else {
    titre = "&Langue des documents - Language for documents";
  }
  std::vector<std::string> elements;
  const std::string en_usage = aides ? std::string() : fichier_textes_en_usage(sorte);
  int preselection = -1;
  for (const FichierLangue& l : langues_dispo) {
    if (!en_usage.empty() && minuscules(l.fichier) == minuscules(en_usage))
      preselection = static_cast<int>(elements.size());
    elements.push_back(l.nom + " / " + l.code + "      " + l.fichier);
  }
  // The leading "&" makes the first line the dialog's title; the prompt repeats it.
  std::optional<int> choix = choix_parmi(titre + "\r" + titre.substr(1), elements, preselection);
  if (!choix || *choix < 0 || static_cast<size_t>(*choix) >= langues_dispo.size()) return false;
  const FichierLangue& l = langues_dispo[static_cast<size_t>(*choix)];
  code = l.code;
  fichier = l.fichier;
  if (!aides) {
    std::string chemin = (std::filesystem::path(dossier) / l.fichier).string();
    if (sorte == SorteTextes::principale)
      charger_fichier_textes(principale, chemin, true, sorte);
    else if (sorte == SorteTextes::documents)
      charger_fichier_textes(documents, chemin, true, sorte);
  }
  return true;
}

std::string dossier_textes_ressources() {
  return std::string(VALDORE_RESOURCES_DIR) + "/Ressources2/Textes";
}

}  // namespace valdore
