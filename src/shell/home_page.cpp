/*
 * Builds, paints and runs the start page where a competition is chosen. afficher_accueil gathers
 * the entries, sorts them, lays the page out and asks for a repaint; rafraichir_accueil does the
 * same without gathering. Layout fills elements_ for drawing and zones_ for clicking, both in page
 * coordinates, and painting and hit testing apply the scroll offsets. A zone names its entry by
 * index, so a reordered entrees_ needs a new layout before the next click. The web source keeps
 * its answer in reponse_web_ and is laid out from there, not from entrees_.
 */
#include "shell/home_page.h"

#include "base/character_sets.h"
#include "base/code_page.h"
#include "base/console.h"
#include "base/file_helpers.h"
#include "base/interaction.h"
#include "base/number_helpers.h"
#include "base/text_helpers.h"
#include "base/texts.h"
#include "competition/current_competition.h"
#include "competition/options.h"
#include "lang/lists.h"
#include "lang/messages.h"
#include "lang/objects.h"
#include "lang/value_reader.h"
#include "platform/settings.h"
#include "services/network_services.h"
#include "services/web_requests.h"
#include "services/web_services.h"
#include "shell/web_open.h"
#include "web/xhtml_pages.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sys/stat.h>

namespace valdore {

namespace {

// Colours of the page, in the platform's blue-green-red form.
constexpr Couleur SAUMON = couleur_rvb(254, 137, 133);
constexpr Couleur JAUNE_CLAIR = couleur_rvb(255, 255, 74);
constexpr Couleur AQUA_CLAIR = couleur_rvb(128, 255, 255);
constexpr Couleur VERT_PUR = couleur_rvb(0, 255, 0);
// Side of an icon's square in page units; row heights and the places of the texts beside icons are
// computed from it.
constexpr int TAILLE_IMAGE = 28;
// Most bytes read from a competition file in search of its first line end, so a file without line
// breaks is not read whole.
constexpr size_t ENTETE_MAX = 4096;

Couleur couleur_bande(Couleur c) {
  if (c == couleurs::jaune) return JAUNE_CLAIR;
  if (c == couleurs::aqua) return AQUA_CLAIR;
  return c;
}

// A folder or another special file of that name does not count, and neither does a path that stat
// cannot reach.
bool fichier_regulier(const std::string& chemin) {
  struct stat st {};
  return ::stat(chemin_systeme(chemin).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// yyyymmdd of a date written day/month/year (or year-month-day); 0 when it is none.
int cle_de_date(const std::string& t) {
  // The separators may be any characters, and text after the third number is ignored. "5/3/24"
  // gives 5, 3 and 24; the short year becomes 2024 and the key is 2024 * 10000 + 3 * 100 + 5 =
  // 20240305, so keys compare as numbers in date order.
  int a = 0, b = 0, c = 0;
  char s1 = 0, s2 = 0;
  if (std::sscanf(t.c_str(), "%d%c%d%c%d", &a, &s1, &b, &s2, &c) != 5) return 0;
  int j = a, m = b, an = c;
  // A first number above 31 cannot be a day, so it is read as the year: "2024-03-05" also gives
  // 20240305.
  if (a > 31) {
    an = a;
    j = c;
  }
  if (an < 100) an += 2000;
  if (m < 1 || m > 12 || j < 1 || j > 31 || an < 1900 || an > 2999) return 0;
  return an * 10000 + m * 100 + j;
}

// Accepts at most max bytes without control characters; an empty text passes. The cast matters
// where char is signed: accented bytes from 0x80 up would be negative and be taken for control
// characters.
bool texte_sur(const std::string& t, size_t max) {
  if (t.size() > max) return false;
  return std::none_of(t.begin(), t.end(),
                      [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; });
}

bool ipv4_valide(const std::string& ip) {
  int n[4];
  char fin = 0;
  if (std::sscanf(ip.c_str(), "%d.%d.%d.%d%c", &n[0], &n[1], &n[2], &n[3], &fin) != 4) return false;
  if (std::any_of(ip.begin(), ip.end(),
                  [](char c) { return !std::isdigit(static_cast<unsigned char>(c)) && c != '.'; }))
    return false;
  return std::all_of(std::begin(n), std::end(n), [](int v) { return v >= 0 && v <= 255; });
}

// A value not in the list gets the position after the last one, which puts unknown weapons, sexes
// and types behind the known ones when sorting.
int position_dans(const std::vector<std::string>& l, const std::string& v) {
  auto it = std::find(l.begin(), l.end(), v);
  return it == l.end() ? static_cast<int>(l.size()) : static_cast<int>(it - l.begin());
}

// First character in upper case, or "?" for an empty text; the entry bands use it for the sex as
// well as the weapon.
std::string lettres_arme(const std::string& a) {
  if (a.empty()) return "?";
  return std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(a[0]))));
}

std::string prop_texte(Alo* o, const char* cle) {
  return trim_espaces(get_prop_texte(o, StrToSym(cle)));
}

}  // namespace

// Reads only the first line, which must begin with ";|" and holds key=value fields between bars.
// From ";|compe=AB1|date=5/3/2024|" it takes id_reseau "AB1" and the key 20240305. Unknown keys
// and fields without "=" are passed over, and an absent field keeps the value that e already had.
// On false, e is unchanged.
bool lire_entete_competition(const std::string& chemin, EntreeCompetition& e) {
  if (!fichier_regulier(chemin)) return false;
  std::ifstream f(chemin_systeme(chemin), std::ios::binary);
  std::string ligne;
  char c;
  while (ligne.size() < ENTETE_MAX && f.get(c) && c != '\r' && c != '\n') ligne += c;
  if (ligne.size() < 2 || ligne[0] != ';' || ligne[1] != '|') return false;
  // At each turn p stands on the bar before the field to read. After a bar that ends the line,
  // substr starts exactly at the line's size, which is allowed and gives an empty field.
  size_t p = 1;
  while (p < ligne.size()) {
    const size_t fin = ligne.find('|', p + 1);
    const std::string champ =
        ligne.substr(p + 1, fin == std::string::npos ? std::string::npos : fin - p - 1);
    const size_t egal = champ.find('=');
    if (egal != std::string::npos) {
      // The cut is made at the first "=", so a value may itself contain that character.
      const std::string cle = champ.substr(0, egal), valeur = champ.substr(egal + 1);
      if (cle == "compe")
        e.id_reseau = valeur;
      else if (cle == "date")
        e.date = valeur;
      else if (cle == "arme")
        e.arme = valeur;
      else if (cle == "sexe")
        e.sexe = valeur;
      else if (cle == "type_compe")
        e.type_compe = valeur;
      else if (cle == "titre")
        e.titre = valeur;
      else if (cle == "etat")
        e.etat = valeur;
    }
    if (fin == std::string::npos) break;
    p = fin;
  }
  // An unreadable date is emptied as well, so the page never shows a date that the sort treats as
  // missing.
  e.cle_date = cle_de_date(e.date);
  if (!e.date.empty() && !e.cle_date) {
    dvpt("warn: object with date of type chaine instead of date, remplaced by nil");
    e.date.clear();
  }
  return true;
}

// Looks one level down: each direct subfolder holding the main competition file gives one entry.
// An error.txt beside it excludes the folder, and a backup.txt marks the entry as a backup.
std::vector<EntreeCompetition> competitions_du_dossier(const std::string& dossier) {
  std::vector<EntreeCompetition> r;
  for (const std::string& sous : lister_dossiers(dossier)) {
    const std::string rep = joindre_chemin(dossier, sous);
    // One listing of the folder answers the three names (case ignored).
    std::string principal;
    bool erreur = false, sauvegarde = false;
    for (const std::string& nom : lister_fichiers(rep)) {
      const std::string n = minuscules(nom);
      // Where the file system tells case apart, several spellings may sit in one folder; the exact
      // lower-case name wins whatever the order of the listing.
      if (n == "competition.vdw" && (principal.empty() || nom == "competition.vdw"))
        principal = nom;
      else if (n == "error.txt")
        erreur = true;
      else if (n == "backup.txt")
        sauvegarde = true;
    }
    if (principal.empty() || erreur) continue;
    EntreeCompetition e;
    e.chemin = joindre_chemin(rep, principal);
    // The result is not tested: a folder whose header cannot be read is still listed, by its path
    // and with empty fields.
    lire_entete_competition(e.chemin, e);
    e.sauvegarde = sauvegarde;
    r.push_back(std::move(e));
  }
  return r;
}

// Decides whether an announcement from the network may enter the list. The computer name and
// identifier must be present, bounded and made of a narrow set of characters, the address must be
// dotted IPv4 and the port from 1 to 65535. The descriptive texts may be empty but are limited in
// length and may hold no control characters.
bool annonce_valide(const EntreeCompetition& e) {
  if (e.ordinateur.empty() || e.ordinateur.size() > 63) return false;
  for (char c : e.ordinateur)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_' && c != '.')
      return false;
  if (!ipv4_valide(e.ip) || e.port < 1 || e.port > 65535) return false;
  if (e.id_reseau.empty() || e.id_reseau.size() > 40) return false;
  for (char c : e.id_reseau)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_') return false;
  for (const std::string* t : {&e.date, &e.arme, &e.sexe, &e.type_compe})
    if (!texte_sur(*t, 40)) return false;
  // The state is a line of text like the title: a round of pools being fenced reads "Poules -
  // Affectation(pistes heures) - Saisie des poules - Tour 1", well over 40 characters.
  return texte_sur(e.etat, 200) && texte_sur(e.titre, 200);
}

PageAccueil::PageAccueil() {
  ImageAccueil0.fixer_alignement(Alignement::client);
  // This handler and those below capture this, so the page object must stay at the same address
  // for as long as its controls can call back.
  ImageAccueil0.sur_dessin = [this](Canevas& c) { peindre(c); };
  ImageAccueil0.sur_souris_bas = [this](int x, int y) { ImageBoutonMouseDown(x, y); };
  // One wheel notch moves the page by 60 units; a positive count lowers the offset and so moves
  // towards the top.
  ImageAccueil0.sur_molette = [this](int crans) { fixer_defilement(defilement() - crans * 60); };
  ScrollBoxPageAccueil.fixer_alignement(Alignement::droite);
  ScrollBoxPageAccueil.fixer_largeur(16);
  ScrollBoxPageAccueil.sur_defilement = [this] { ImageAccueil0.redessiner(); };
  ScrollBoxPageAccueilH.fixer_horizontale(true);
  ScrollBoxPageAccueilH.fixer_alignement(Alignement::bas);
  ScrollBoxPageAccueilH.fixer_hauteur(16);
  // Hidden until ajuster_defilement finds the picture narrower than the page.
  ScrollBoxPageAccueilH.fixer_visible(false);
  ScrollBoxPageAccueilH.sur_defilement = [this] { ImageAccueil0.redessiner(); };
  // A resized window shows more or less of the page: both bars follow.
  ImageAccueil0.sur_redimension = [this] { ajuster_defilement(); };
  reduit_ = get_prop(sym_options(), StrToSym("bienvenue_reduit_4")) == StrToSym("vrai");
}

PageAccueil::~PageAccueil() {
  // The bars go before the picture, whose panel lays it out again as they leave.
  ImageAccueil0.sur_redimension = nullptr;
  // Gives back the count that charger_web took on the last web answer.
  dereferencer(reponse_web_);
}

// A new source starts in the order of its numbers. Clearing the previous key keeps the next choice
// of a sort from being taken for a second click on the same heading.
void PageAccueil::choisir_source(SourceCompe s) {
  source_ = s;
  cle_tri_ = "numero";
  cle_tri_precedente_.clear();
}

void PageAccueil::choisir_tri(const std::string& cle) {
  // The old key is kept beside the new one: when both are equal, trier knows that the same heading
  // was clicked again and changes the preferred order.
  cle_tri_precedente_ = cle_tri_;
  cle_tri_ = cle;
  rafraichir_accueil();
}

void PageAccueil::fixer_defilement(int y) {
  ScrollBoxPageAccueil.fixer_position(y);
  ImageAccueil0.redessiner();
}

// ---- the lists ----

void PageAccueil::construire_liste() {
  // A folder, when one is set, takes precedence over the chosen source. Otherwise the internet
  // source loads its answer and leaves entrees_ empty, and the recent list or the competitions
  // folder fills it. Announced competitions are then put in front, except in the cases that return
  // early.
  entrees_.clear();
  if (mode_commondata()) return;
  if (source_ == SourceCompe::internet && dossier_.empty()) {
    charger_web();
    return;
  }
  if (!dossier_.empty()) {
    entrees_ = competitions_du_dossier(dossier_);
  } else if (source_ == SourceCompe::compe_recentes ||
             (source_ == SourceCompe::aucune && !mode_diapo())) {
    if (!mode_diapo()) {
      // The option may hold a single path or a list of paths, and both forms are read; list items
      // that are not strings are skipped.
      Alo* l = option("CheminDerCompe");
      std::vector<std::string> chemins;
      if (est_chaine(l)) chemins.push_back(texte_atome(l));
      for (Alo* p = listep(l) ? l : nullptr; consp(p); p = cdr(p))
        if (est_chaine(car(p))) chemins.push_back(texte_atome(car(p)));
      int n = 0;
      for (std::string c : chemins) {
        // Counted before the checks below, so a number is the place in the stored list: if the
        // first path has vanished, the second still shows up as number 2.
        ++n;
        c = chemin_absolu(c);
        // A stored path may name the folder or the file itself; the file name is added when the
        // last part is something else, compared without regard to case.
        if (minuscules(nom_de(c)) != minuscules(nom_fichier_principal))
          c = joindre_chemin(c, nom_fichier_principal);
        const std::string trouve = trouver_fichier(c);
        if (trouve.empty() ||
            !trouver_fichier(joindre_chemin(dossier_de(trouve), "ERROR.txt")).empty())
          continue;
        EntreeCompetition e;
        e.chemin = trouve;
        e.numero = n;
        lire_entete_competition(trouve, e);
        e.sauvegarde = !trouver_fichier(joindre_chemin(dossier_de(trouve), "BACKUP.txt")).empty();
        entrees_.push_back(std::move(e));
      }
    }
  } else if (source_ == SourceCompe::compe_du_repertoire) {
    entrees_ = competitions_du_dossier(dossier_competitions);
  }
  // No announcements are added under the internet source, nor on a display station that is looking
  // into a folder.
  if (source_ == SourceCompe::internet || (mode_diapo() && !dossier_.empty())) return;
  // The competitions announced by other computers come first; they are outside input.
  std::vector<EntreeCompetition> annoncees;
  for (Alo* p = services_reseau().competitions_annoncees(); consp(p); p = cdr(p)) {
    Alo* o = car(p);
    EntreeCompetition e;
    e.reseau = true;
    e.ordinateur = prop_texte(o, "ordinateur");
    e.ip = prop_texte(o, "Ip");
    e.port = val_entier_texte(get_prop(o, StrToSym("port")));
    e.id_reseau = prop_texte(o, "id_reseau");
    e.type_compe = prop_texte(o, "type_compe");
    e.arme = prop_texte(o, "arme");
    e.sexe = prop_texte(o, "sexe");
    e.titre = prop_texte(o, "titre_ligne");
    e.etat = prop_texte(o, "etat");
    e.date = prop_texte(o, "date");
    e.cle_date = cle_de_date(e.date);
    // Same rule as for a file header: a date without a valid key is dropped, so it cannot cause a
    // refusal in the test below.
    if (!e.cle_date) e.date.clear();
    // A refused announcement leaves only a trace, with the computer name cut to 40 bytes, and the
    // remaining ones are still examined.
    if (!annonce_valide(e)) {
      dvpt("warn: announced competition refused (" + e.ordinateur.substr(0, 40) + ")");
      continue;
    }
    annoncees.push_back(std::move(e));
  }
  entrees_.insert(entrees_.begin(), annoncees.begin(), annoncees.end());
}

void PageAccueil::trier() {
  // The folder view ignores the chosen key and sorts by path, descending. Backup names end in
  // "-mmdd_hhnnss", so for one competition within a year the latest comes first: "-0612_101500"
  // stands before "-0305_184210".
  if (!dossier_.empty()) {
    std::stable_sort(entrees_.begin(), entrees_.end(),
                     [](const auto& a, const auto& b) { return a.chemin > b.chemin; });
    return;
  }
  // A second click on weapon, sex or type changes the preferred orders: weapons A, B, C become B,
  // C, A, while the other two lists are reversed. All three change whichever heading was clicked,
  // and they stay changed for later sorts. The rotation needs a non-empty list of weapons.
  if (cle_tri_ == cle_tri_precedente_ && cle_tri_ != "numero" && cle_tri_ != "date") {
    std::rotate(pref_armes.begin(), pref_armes.begin() + 1, pref_armes.end());
    std::reverse(pref_sexes.begin(), pref_sexes.end());
    std::reverse(pref_types.begin(), pref_types.end());
  }
  const std::string cle = cle_tri_;
  // Dates run from latest to earliest, which leaves undated entries with key 0 at the end, and
  // equal dates fall back on the path. The preference sorts and the number sort settle ties by the
  // latest date. Entries that still tie keep their order of gathering through the stable sort.
  auto avant = [&](const EntreeCompetition& a, const EntreeCompetition& b) {
    if (cle == "date") {
      if (a.cle_date != b.cle_date) return a.cle_date > b.cle_date;
      return a.chemin < b.chemin;
    }
    if (cle == "arme" || cle == "sexe" || cle == "type_compe") {
      const auto& l = cle == "arme" ? pref_armes : cle == "sexe" ? pref_sexes : pref_types;
      const std::string& va = cle == "arme" ? a.arme : cle == "sexe" ? a.sexe : a.type_compe;
      const std::string& vb = cle == "arme" ? b.arme : cle == "sexe" ? b.sexe : b.type_compe;
      const int pa = position_dans(l, va), pb = position_dans(l, vb);
      if (pa != pb) return pa < pb;
      return a.cle_date > b.cle_date;
    }
    if (a.numero != b.numero) return a.numero < b.numero;
    return a.cle_date > b.cle_date;
  };
  std::stable_sort(entrees_.begin(), entrees_.end(), avant);
}

std::string PageAccueil::titre_dossier(const EntreeCompetition& e) const {
  std::string d = dossier_de(chemin_absolu(e.chemin));
  const std::string base = dossier_de(dossier_competitions);
  // Shortens a path inside the competitions folder so that it begins with that folder's own name:
  // with "/d/Competitions" as the folder, "/d/Competitions/Open" becomes "Competitions/Open". The
  // slash in the test keeps a neighbour such as "/d/Competitions2" from matching.
  if (!dossier_competitions.empty() && d.rfind(dossier_competitions + "/", 0) == 0 && !base.empty())
    d = d.substr(base.size() + 1);
  const std::string nom = nom_de(d);
  // A backup folder ends with its stamp "-mmdd_hhnnss".
  if (e.sauvegarde && nom.size() > 12) {
    // Takes the stamp without its dash. "0305_184210" becomes "BAK 18:42:10 05/03", followed by
    // two blanks and the path; bandeau_entree looks for that double blank to end the bold part, so
    // it must stay.
    const std::string t = nom.substr(nom.size() - 11);
    if (t.size() == 11 && t[4] == '_' && std::all_of(t.begin(), t.end(), [](char c) {
          return std::isdigit(static_cast<unsigned char>(c)) || c == '_';
        }))
      return "BAK " + t.substr(5, 2) + ":" + t.substr(7, 2) + ":" + t.substr(9, 2) + " " +
             t.substr(2, 2) + "/" + t.substr(0, 2) + "  " + d;
  }
  return d;
}

// ---- the web source ----

namespace {

// The leading zero matters beyond looks: web dates are compared as texts, which follows the
// calendar only with months and days of two digits.
std::string deux_chiffres(int n) {
  char b[8];
  std::snprintf(b, sizeof b, "%02d", n);
  return b;
}

// Copies the elements into a vector so that they can be sorted and walked several times; a value
// that is not a list gives an empty vector.
std::vector<Alo*> elements_liste(Alo* l) {
  std::vector<Alo*> r;
  for (Alo* p = listep(l) ? l : nullptr; consp(p); p = cdr(p)) r.push_back(car(p));
  return r;
}

// A text property of a web answer's object, cut to a sane length (outside input).
std::string champ_web(Alo* o, const char* cle, size_t max = 120) {
  if (!est_objet(o)) return "";
  std::string t = trim_espaces(AloToStr(get_prop(o, StrToSym(cle))));
  // An absent property must read as empty, whatever text AloToStr makes of a null value.
  if (get_prop(o, StrToSym(cle)) == nullptr) t.clear();
  if (t.size() > max) t.resize(max);
  // Control characters become blanks, so a line break in the answer cannot disturb a one-line
  // text.
  for (char& c : t)
    if (static_cast<unsigned char>(c) < 0x20) c = ' ';
  return t;
}

// The integer after the first non-digit character of a web identifier ("C123" gives 123).
long numero_compe(const std::string& id) {
  // Skips leading digits and then exactly one character before reading the number, so an
  // identifier made only of digits gives 0.
  size_t i = 0;
  while (i < id.size() && std::isdigit(static_cast<unsigned char>(id[i]))) ++i;
  ++i;
  long n = 0;
  // Reading stops once n has reached 100000000. The last step therefore starts from at most
  // 99999999 and yields at most 999999999, which fits a 32-bit long.
  while (i < id.size() && std::isdigit(static_cast<unsigned char>(id[i])) && n < 100000000)
    n = n * 10 + (id[i++] - '0');
  return n;
}

}  // namespace

void PageAccueil::charger_web() {
  dereferencer(reponse_web_);
  // An empty day means today and is filled in here as yyyy-mm-dd; the menu entry for today only
  // has to clear it.
  if (jour_web_.empty()) {
    const DateHeure d = horloge().maintenant();
    jour_web_ = std::to_string(d.annee) + "-" + deux_chiffres(d.mois) + "-" + deux_chiffres(d.jour);
  }
  TransportWeb& t = transport_web();
  const std::string adresse = url_service_web(reglages ? *reglages : Reglages::utilisateur());
  // Without a transport or a service address the page simply stays without web content, and no
  // message is shown.
  if (!t.get_direct || adresse.empty()) return;
  const std::string url = adresse + requetes_web::brivo_competitions_du_jour +
                          "?Date=" + encoder_valeur_url(jour_web_) +
                          "&Test=0&win=1&encoding=" + encoder_valeur_url(codage_courant());
  std::string reponse = t.get_direct(url);
  // The failure marks are looked for after an optional UTF-8 byte order mark, in lower case and
  // within the first 32 bytes only, which is enough since they must stand at the start.
  std::string debut = reponse.rfind("\xEF\xBB\xBF", 0) == 0 ? reponse.substr(3) : reponse;
  debut = minuscules(debut.substr(0, 32));
  // The object text is taken from the first brace, which also skips a byte order mark; an answer
  // without any brace is handled as a failure.
  const size_t accolade = reponse.find('{');
  if (reponse.empty() || debut.rfind("#echec_communication#", 0) == 0 ||
      debut.rfind("false", 0) == 0 || debut.rfind("!error", 0) == 0 ||
      accolade == std::string::npos) {
    attention(texte("erreur"));
    return;
  }
  Alo* o = StrToAloSur(reponse.substr(accolade));
  // Text that reads as something other than an object is released at once, since nothing else will
  // hold it.
  if (!est_objet(o)) {
    liberer(o);
    attention(texte("erreur"));
    return;
  }
  // The page keeps the answer between layouts, so it takes a count of its own; the next load or
  // the destructor gives it back.
  incr_compte(o);
  reponse_web_ = o;
}

void PageAccueil::mettre_en_page_web(double& y) {
  if (!reponse_web_) return;
  const MesureurTexte& m = mesureur_texte();
  Police normal, gras;
  gras.gras = true;
  const double lh = m.hauteur(normal);
  static constexpr Couleur ROTATION[] = {couleurs::bleu, couleurs::vert, couleurs::marron,
                                         couleurs::rouge};
  // The day row: up to seven days around the chosen one.
  std::vector<std::string> avant, apres;
  for (Alo* j : elements_liste(get_prop(reponse_web_, StrToSym("dates_avant"))))
    avant.push_back(AloToStr(j));
  for (Alo* j : elements_liste(get_prop(reponse_web_, StrToSym("dates_apres"))))
    apres.push_back(AloToStr(j));
  // Days before have priority for the six places beside the chosen day, and days after get what is
  // left. With 4 before and 5 after, the row shows 4 + 1 + 2 = 7 days; with 6 or more before, none
  // follow.
  const size_t nb_avant = std::min<size_t>(avant.size(), 6);
  const size_t nb_apres = std::min<size_t>(apres.size(), 6 - nb_avant);
  std::vector<std::string> jours(avant.end() - static_cast<long>(nb_avant), avant.end());
  jours.push_back(jour_web_);
  jours.insert(jours.end(), apres.begin(), apres.begin() + static_cast<long>(nb_apres));
  // The language's own text decides the order: a first letter "o", "y" or "1", in either case,
  // puts the month before the day.
  const bool mois_devant = [] {
    const std::string t = minuscules(texte("month_before_day"));
    return !t.empty() && (t[0] == 'o' || t[0] == 'y' || t[0] == '1');
  }();
  auto libelle_jour = [&](const std::string& j, bool avec_annee) {
    int a = 0, mo = 0, jo = 0;
    // A day that is not of the form yyyy-mm-dd is shown as received instead of being dropped.
    if (std::sscanf(j.c_str(), "%d-%d-%d", &a, &mo, &jo) != 3 || mo < 1 || mo > 12) return j;
    const std::string cle_mois = "mois" + std::to_string(mo);  // mois1 .. mois12
    const std::string mois = texte(cle_mois);
    std::string t = mois_devant ? mois + " " + std::to_string(jo) : std::to_string(jo) + " " + mois;
    if (avec_annee) t += (mois_devant ? ", " : " ") + std::to_string(a);
    return t;
  };
  double x = MARGE;
  int autres = 0;
  Couleur couleur_choisi = ROTATION[0];
  for (const std::string& j : jours) {
    const bool choisi = j == jour_web_;
    // The chosen day always takes the first colour, which the title line below reuses. The others
    // count from 1 modulo 4, so the fourth of them also comes back to the first colour.
    const Couleur c = choisi ? ROTATION[0] : ROTATION[++autres % 4];
    if (choisi) couleur_choisi = c;
    image(choisi ? "X" : " ", c, "jour_web", -1, j, y, x);
    Police p = choisi ? gras : normal;
    p.couleur = c;
    const std::string t = libelle_jour(j, false);
    ecrire(t, x + TAILLE_IMAGE + 4, y + 6, p, LARGEUR, false);
    x += TAILLE_IMAGE + 14 + m.largeur(p, t);
  }
  y += TAILLE_IMAGE + 8;
  std::vector<Alo*> evenements = elements_liste(get_prop(reponse_web_, StrToSym("event")));
  const std::vector<Alo*> compes = elements_liste(get_prop(reponse_web_, StrToSym("compe")));
  std::stable_sort(evenements.begin(), evenements.end(), [](Alo* a, Alo* b) {
    const std::string pa = champ_web(a, "pays"), pb = champ_web(b, "pays");
    return pa != pb ? pa < pb : champ_web(a, "ville") < champ_web(b, "ville");
  });
  int couvrent = 0;
  for (Alo* c : compes) {
    const std::string d = champ_web(c, "date"), f = champ_web(c, "dateFin");
    // A competition covers the day when it starts on it or when the day lies between its two
    // dates, ends included; an empty end date means the start day only. Comparing texts works
    // because the dates are written year first.
    if (d == jour_web_ || (!f.empty() && d <= jour_web_ && jour_web_ <= f)) ++couvrent;
  }
  Police titre = gras;
  titre.couleur = couleur_choisi;
  const std::string tete =
      libelle_jour(jour_web_, true) + " : " + std::to_string(evenements.size()) + " " +
      texte_selon_nombre("tournoi_gen", static_cast<long long>(evenements.size())) + ", " +
      std::to_string(couvrent) + " " + texte_selon_nombre("competition", couvrent);
  ecrire(tete, std::max<double>(MARGE, (LARGEUR - m.largeur(titre, tete)) / 2), y, titre,
         LARGEUR - MARGE, false);
  y += 1.5 * lh;
  // The ways to open from the web, and the encoding the service is asked for.
  image("...", couleurs::gris, "menuOpenWeb", -1, "", y, MARGE);
  const std::string codage = libelle_codage() + " - " + codage_courant();
  ecrire(codage, RETRAIT, y + 6, normal, LARGEUR, false);
  // The height of this row and its right end are remembered because clic_zone places both popup
  // menus from them.
  haut_encodage_ = y;
  fin_encodage_ = RETRAIT + m.largeur(normal, codage) + 4;
  image("v", couleurs::sarcelle, "encoding", -1, "", y, fin_encodage_);
  fin_encodage_ += TAILLE_IMAGE;
  y += TAILLE_IMAGE + lh;
  for (Alo* ev : evenements) {
    // Cut to 40 bytes like the "event" field of the competitions below; both sides need the same
    // limit, or long identifiers would no longer match.
    const std::string groupe = champ_web(ev, "idgroupe", 40);
    std::vector<Alo*> siennes;
    for (Alo* c : compes)
      if (champ_web(c, "event", 40) == groupe) siennes.push_back(c);
    std::string pays = champ_web(ev, "pays"), ville = champ_web(ev, "ville");
    // An event without a country or town borrows them from its competitions. The search goes on
    // past a competition that gives only the country and ends once a town is known.
    for (Alo* c : siennes)
      if (!champ_web(c, "pays").empty() && (pays.empty() || ville.empty())) {
        pays = champ_web(c, "pays");
        if (!champ_web(c, "ville").empty()) ville = champ_web(c, "ville");
        if (!ville.empty()) break;
      }
    std::string t = groupe;
    if (!pays.empty()) t += " - " + majuscules(pays);
    if (!ville.empty()) t += " - " + ville;
    t += " - " + champ_web(ev, "titre", 200) + " (" + std::to_string(siennes.size()) + ")";
    // Remembers where this event's elements begin. The band's height is known only after the text
    // has been wrapped, so the band is added last and then rotated to this place; elements are
    // painted in order, and left at the end it would cover the text.
    const size_t debut = elements_.size();
    const double haut = y;
    const bool ouvert = !groupe.empty() && groupe == groupe_ouvert_;
    image(ouvert ? "-" : "+", couleurs::violet,
          ouvert ? "cacher_compes_tournoi" : "voir_compes_ce_tournoi", -1, groupe, y + 2, MARGE);
    y = ecrire(t, RETRAIT, y + 6, gras, COLONNE_DROITE - 8, true);
    y = std::max(y + 4, haut + TAILLE_IMAGE + 6);
    bande(couleurs::fuchsia, haut, y - haut);
    std::rotate(elements_.begin() + static_cast<long>(debut), elements_.end() - 1, elements_.end());
    y += 0.3 * lh;
    // A folded event shows its heading alone. The count in that heading is already right, as the
    // competitions were gathered before this point.
    if (!ouvert) continue;
    // Sorted by the number inside the identifier, so that C9 comes before C10, which a comparison
    // of texts would reverse.
    std::stable_sort(siennes.begin(), siennes.end(), [](Alo* a, Alo* b) {
      return numero_compe(champ_web(a, "IdBrivo", 40)) < numero_compe(champ_web(b, "IdBrivo", 40));
    });
    for (Alo* c : siennes) {
      const std::string id = champ_web(c, "IdBrivo", 40);
      const std::string d = champ_web(c, "date"), f = champ_web(c, "dateFin");
      const bool ce_jour = d == jour_web_ || (!f.empty() && d <= jour_web_ && jour_web_ <= f);
      const size_t debut_c = elements_.size();
      const double haut_c = y;
      const std::string lieu = ville.empty() ? std::string() : ville + " - ";
      y = ecrire(majuscules(id) + " - " + lieu + champ_web(c, "titre", 200) + " - " + d,
                 RETRAIT + 2 * TAILLE_IMAGE, y + 6, normal, COLONNE_DROITE - 8, true);
      y = std::max(y + 4, haut_c + TAILLE_IMAGE + 6);
      bande(ce_jour ? couleurs::aqua : couleurs::jaune, haut_c, y - haut_c);
      std::rotate(elements_.begin() + static_cast<long>(debut_c), elements_.end() - 1,
                  elements_.end());
      // The icons are added after the rotation and so lie above the band; all three carry the same
      // identifier, and a click on any of them opens the competition.
      const double yi = haut_c + 2;
      image(lettres_arme(champ_web(c, "arme")), couleurs::marine, "ouvrir_internet", -1, id, yi,
            MARGE);
      image(champ_web(c, "type_compe") == "par_equipes" ? "EQ" : "I", couleurs::sarcelle,
            "ouvrir_internet", -1, id, yi, MARGE + TAILLE_IMAGE + 2);
      image(">", ce_jour ? couleurs::bleu : couleurs::olive, "ouvrir_internet", -1, id, yi,
            COLONNE_DROITE);
      y += 0.3 * lh;
    }
  }
}

// ---- layout ----

double PageAccueil::ecrire(const std::string& t, double x, double y, const Police& p, double droite,
                           bool couper) {
  // Writes one text element per line and returns the y below the last one. Without couper the text
  // stays on one line, however wide. An empty text still takes the height of one line, because the
  // loop body runs once.
  const MesureurTexte& m = mesureur_texte();
  const double h = m.hauteur(p);
  std::string reste = t;
  double yy = y;
  do {
    std::string ligne = reste;
    reste.clear();
    double l = m.largeur(p, ligne);
    if (couper && ligne.size() > 1 && x + l > droite) {
      // The longest start that fits (searched by halves), then cut at the last blank
      // within it, looking back at most 11 characters.
      size_t bas = 1, haut = ligne.size() - 1;
      // The longest prefix that fits lies between bas and haut; the whole line is already known to
      // be too wide, so haut starts one short of it. The + 1 rounds the middle up: without it, two
      // neighbouring bounds would give milieu equal to bas and the loop would not end. At least
      // one character is taken even when none fits, so each line makes progress.
      while (bas < haut) {
        const size_t milieu = (bas + haut + 1) / 2;
        if (x + m.largeur(p, ligne.substr(0, milieu)) <= droite)
          bas = milieu;
        else
          haut = milieu - 1;
      }
      size_t coupe = bas;
      // In "Open de Paris" with 9 characters fitting, the last blank is at 7, two back, so the
      // line becomes "Open de" and "Paris" goes to the next. A blank just after the fitting part
      // is found too, as the search includes index coupe. With no blank within 11 characters the
      // word itself is cut.
      const size_t blanc = ligne.rfind(' ', coupe);
      if (blanc != std::string::npos && blanc > 0 && coupe - blanc <= 11) coupe = blanc;
      reste = ligne.substr(coupe);
      ligne.resize(coupe);
      while (!reste.empty() && reste.front() == ' ') reste.erase(0, 1);
      l = m.largeur(p, ligne);
    }
    ElementPage el;
    el.genre = ElementPage::Genre::texte;
    el.texte = ligne;
    el.police = p;
    el.rect = {x, yy, x + l, yy + h};
    elements_.push_back(std::move(el));
    yy += h;
  } while (!reste.empty());
  return yy;
}

void PageAccueil::bande(Couleur c, double haut, double hauteur) {
  ElementPage el;
  el.genre = ElementPage::Genre::bande;
  el.couleur = couleur_bande(c);
  // Bands have the same left and right edges throughout the page; only their top and height vary.
  el.rect = {MARGE / 2.0, haut, static_cast<double>(LARGEUR - MARGE), haut + hauteur};
  elements_.push_back(std::move(el));
}

// Adds a coloured square with its letters and, over the same rectangle, a zone for the click.
// entree is an index into entrees_, or -1 for a button that belongs to no entry; donnee carries
// what the action needs besides the tag.
void PageAccueil::image(const std::string& lettres, Couleur c, const std::string& tag, int entree,
                        const std::string& donnee, double haut, double gauche) {
  ElementPage el;
  el.genre = ElementPage::Genre::image;
  el.couleur = c;
  el.texte = lettres;
  el.police.gras = true;
  el.police.couleur = couleurs::blanc;
  el.rect = {gauche, haut, gauche + TAILLE_IMAGE, haut + TAILLE_IMAGE};
  // Copied and not moved, because the zone on the next line still reads the rectangle.
  elements_.push_back(el);
  zones_.push_back(ZoneClic{el.rect, tag, entree, donnee});
}

void PageAccueil::mettre_en_page() {
  elements_.clear();
  // The zones are emptied together with the elements; a zone left over would react to a click
  // where its icon is no longer drawn.
  zones_.clear();
  const MesureurTexte& m = mesureur_texte();
  PolicesAccueil polices;
  polices.gras = polices.normal;
  polices.gras.gras = true;
  polices.titre = polices.gras;
  polices.titre.taille += 2;
  polices.lh = m.hauteur(polices.normal);
  const double lh = polices.lh;
  const double droite = LARGEUR - RETRAIT;
  double y = MARGE / 2.0;

  // While a competition is open the page holds only its bands, without any list or source buttons.
  // Each way out of this function sets hauteur_, from which the scroll range is computed.
  if (competition_ouverte()) {
    Alo* compe = competition_courante();
    if (!mode_commondata() && compe) y = bandeau_competition(compe, y, polices);
    if (!mode_diapo()) y = bandeau_bienvenue(y, polices);
    hauteur_ = static_cast<int>(y + MARGE);
    return;
  }

  if (dossier_.empty()) y = bandeau_bienvenue(y, polices);
  if (mode_commondata()) {
    image(">", couleurs::bleu, "ouvrir", -1, "", y, MARGE);
    y = ecrire(texte_maj("ouvrir"), RETRAIT, y + 6, polices.gras, droite, false);
    hauteur_ = static_cast<int>(y + MARGE);
    return;
  }

  y = choix_des_sources(y, polices);
  y += 2 * lh;
  if (source_ == SourceCompe::internet && dossier_.empty()) {
    mettre_en_page_web(y);
    hauteur_ = static_cast<int>(y + MARGE);
    return;
  }

  // The index passed here is stored in the zones of the band, which ties the click to the current
  // order of entrees_.
  for (size_t i = 0; i < entrees_.size(); ++i) y = bandeau_entree(i, y, polices);
  hauteur_ = static_cast<int>(y + MARGE);
}

// The welcome band: the product's name and, in a full page, the welcome text; returns the y below
// it.
double PageAccueil::bandeau_bienvenue(double y, const PolicesAccueil& polices) {
  const double lh = polices.lh;
  const Police& normal = polices.normal;
  const Police& titre = polices.titre;
  const double droite = LARGEUR - RETRAIT;
  const Couleur c = (mode_commondata() || mode_diapo() || reduit_) ? couleurs::aqua : SAUMON;
  const size_t debut = elements_.size();
  const double haut = y;
  y += MARGE / 2.0;
  // The fold button is left out on a display station and in multi mode. Its sign shows what a
  // click will do: "+" unfolds and "-" folds.
  if (!mode_diapo() && !mode_multi())
    image(reduit_ ? "+" : "-", couleurs::gris, "bienvenue", -1, "", y, MARGE);
  Chaine nom(nom_produit);
  y = ecrire(message("bienvenue", &nom), RETRAIT, y, titre, droite, true);
  if (!reduit_ && !mode_commondata() && !mode_diapo()) {
    y += lh;
    y = ecrire(texte("bienvenue17"), RETRAIT, y, normal, droite, true);
  }
  // A short text must not make the band lower than its icon, so the larger of the two heights
  // counts before the bottom margin is added.
  y = std::max(y, haut + MARGE / 2.0 + TAILLE_IMAGE) + MARGE / 2.0;
  bande(c, haut, y - haut);
  // The band goes under what it holds.
  std::rotate(elements_.begin() + static_cast<long>(debut), elements_.end() - 1, elements_.end());
  y += MARGE / 2.0;
  return y;
}

// The band of the open competition: its centred titles and its network identifier; returns the y
// below it.
double PageAccueil::bandeau_competition(Alo* compe, double y, const PolicesAccueil& polices) {
  const MesureurTexte& m = mesureur_texte();
  const double lh = polices.lh;
  const Police& normal = polices.normal;
  const Police& gras = polices.gras;
  const Police& titre = polices.titre;
  const double droite = LARGEUR - RETRAIT;
  const size_t debut = elements_.size();
  const double haut = y;
  y += MARGE / 2.0;
  std::string t1 = prop_texte(compe, "titre1");
  // The title line stands in for a missing first title, so the band keeps a heading where it can.
  if (t1.empty()) t1 = prop_texte(compe, "titre_ligne");
  const std::string titres[] = {t1, prop_texte(compe, "titre2"), prop_texte(compe, "titre3"),
                                prop_texte(compe, "titre4")};
  for (int i = 0; i < 4; ++i) {
    // An empty title takes no height, so the ones after it move up. Only the first place uses the
    // large font.
    if (titres[i].empty()) continue;
    const Police& p = i == 0 ? titre : gras;
    const double l = m.largeur(p, titres[i]);
    // Centred on the page but never starting left of the margin. The returned y is not needed:
    // without wrapping a title is one line, and the step below is fixed.
    ecrire(titres[i], std::max<double>(MARGE, (LARGEUR - l) / 2), y, p, droite, false);
    y += 1.5 * lh;
  }
  const std::string id = prop_texte(compe, "id_reseau");
  if (!id.empty()) y = ecrire(texte("identifiant") + ": " + id, RETRAIT, y, normal, droite, true);
  y += MARGE / 2.0;
  bande(couleurs::aqua, haut, y - haut);
  std::rotate(elements_.begin() + static_cast<long>(debut), elements_.end() - 1, elements_.end());
  y += MARGE / 2.0;
  return y;
}

// The heading row and the choice of where competitions come from and of their order; returns the y
// below it.
double PageAccueil::choix_des_sources(double y, const PolicesAccueil& polices) {
  const MesureurTexte& m = mesureur_texte();
  const Police& normal = polices.normal;
  const Police& gras = polices.gras;
  const double droite = LARGEUR - RETRAIT;
  // Heading row.
  if (!mode_diapo() && dossier_.empty()) image(">", couleurs::bleu, "ouvrir", -1, "", y, MARGE);
  image("@", couleurs::vert, "actualiser", -1, "", y, COLONNE_DROITE + 40 - TAILLE_IMAGE - 8);
  if (!mode_diapo()) {
    std::string h = texte_maj("ouvrir_compe");
    if (!dossier_.empty()) h += " (" + majuscules(texte("sauvegarde")) + ")";
    ecrire(h, RETRAIT, y + 6, gras, droite, false);
  }
  y += TAILLE_IMAGE + 6;

  // The folder view replaces the source and sort rows with a line of explanation, since trier
  // applies a fixed order there.
  if (!dossier_.empty()) {
    y = ecrire(texte("cliquer_accueil"), RETRAIT, y, normal, droite, true);
  } else {
    struct Bouton {
      std::string texte;
      SourceCompe s;
      const char* donnee;
    };
    std::vector<Bouton> boutons;
    if (mode_diapo()) {
      boutons = {{texte_maj("ouvrir_internet"), SourceCompe::internet, "internet"},
                 {texte_maj("client_serveur"), SourceCompe::client_serveur, "client_serveur"}};
    } else {
      boutons = {{texte_maj("ouvert_recent"), SourceCompe::compe_recentes, "compe_recentes"}};
    }
    boutons.push_back({"Competitions/", SourceCompe::compe_du_repertoire, "compe_du_repertoire"});
    // With no source chosen yet, the button ticked must be the one whose list construire_liste
    // shows by default: announcements on a display station, the recent list elsewhere. A change of
    // default has to be made in both places.
    const SourceCompe choisie =
        source_ != SourceCompe::aucune
            ? source_
            : (mode_diapo() ? SourceCompe::client_serveur : SourceCompe::compe_recentes);
    double x = RETRAIT;
    for (const Bouton& b : boutons) {
      const bool coche = b.s == choisie;
      image(coche ? "X" : " ", coche ? couleurs::marine : couleurs::argent, "source_compe", -1,
            b.donnee, y, x);
      const Police& p = coche ? gras : normal;
      ecrire(b.texte, x + TAILLE_IMAGE + 6, y + 6, p, droite, false);
      x += TAILLE_IMAGE + 20 + m.largeur(p, b.texte);
    }
    y += TAILLE_IMAGE + 6;
    // A display station gets the sort row only for the competitions folder.
    if (!mode_diapo() || choisie == SourceCompe::compe_du_repertoire) {
      // The first value is the key of the caption and the second the sort key that trier
      // understands; they differ for the number and for the type.
      const std::pair<const char*, const char*> tris[] = {{"numero%", "numero"},
                                                          {"date", "date"},
                                                          {"arme", "arme"},
                                                          {"sexe", "sexe"},
                                                          {"par_equipes", "type_compe"}};
      x = RETRAIT;
      for (const auto& [cle, donnee] : tris) {
        const std::string t = texte_maj(cle);
        const Police& p = cle_tri_ == donnee ? gras : normal;
        ecrire(t, x, y + 6, p, droite, false);
        x += m.largeur(p, t) + 4;
        image("v", couleurs::sarcelle, "ordre", -1, donnee, y, x);
        x += TAILLE_IMAGE + 16;
      }
      y += TAILLE_IMAGE + 6;
    }
  }
  return y;
}

// The band of the competition of entry i: its heading, date, title and state, and its icons;
// returns the y below it.
double PageAccueil::bandeau_entree(size_t i, double y, const PolicesAccueil& polices) {
  const MesureurTexte& m = mesureur_texte();
  const double lh = polices.lh;
  const Police& normal = polices.normal;
  const Police& gras = polices.gras;
  const EntreeCompetition& e = entrees_[i];
  const int n = static_cast<int>(i);
  // Marks the first element of this entry, so that the band can later be moved under the texts
  // written from here on.
  const size_t debut = elements_.size();
  const double haut = y;
  std::string tete;
  Couleur c;
  if (e.reseau) {
    tete = (mode_diapo() ? texte_maj("ouvrir") : texte_maj("ouvrir_aux")) + " (" +
           majuscules(texte("client_serveur")) + "): " + e.ordinateur + " - IP: " + e.ip +
           " Port: " + std::to_string(e.port);
    c = VERT_PUR;
  } else {
    tete = titre_dossier(e);
    c = e.sauvegarde ? couleurs::jaune : couleurs::aqua;
  }
  if (!e.id_reseau.empty()) tete += " - " + texte("identifiant") + ": " + e.id_reseau;
  // The part before a double blank (the stamp of a backup) in bold, the rest plain.
  const size_t double_blanc = tete.find("  ");
  const double x_tete = RETRAIT + 2 * TAILLE_IMAGE;
  if (double_blanc == std::string::npos) {
    y = ecrire(tete, x_tete, y + 4, gras, COLONNE_DROITE - 8, true);
  } else {
    const std::string avant = tete.substr(0, double_blanc);
    ecrire(avant, x_tete, y + 4, gras, COLONNE_DROITE - 8, false);
    // Starts to the right of the bold part, and wrapped lines return to that same x, not to the
    // start of the heading.
    y = ecrire(tete.substr(double_blanc + 2), x_tete + m.largeur(gras, avant + "  "), y + 4, normal,
               COLONNE_DROITE - 8, true);
  }
  std::string ligne2 = e.date;
  // The header's title is the short title, " /" and the title line (often empty).
  std::string titre = e.titre;
  while (!titre.empty() && (titre.back() == ' ' || titre.back() == '/')) titre.pop_back();
  // Only the first 50 bytes of the title are shown, and the dash appears only when a date stands
  // before it.
  if (!titre.empty()) ligne2 += (ligne2.empty() ? "" : " - ") + titre.substr(0, 50);
  if (!e.etat.empty()) ligne2 += " > " + e.etat;
  y = ecrire(ligne2, RETRAIT + 2 * TAILLE_IMAGE, y, normal, COLONNE_DROITE - 8, true);
  y = std::max(y + 4, haut + TAILLE_IMAGE + 8);
  bande(c, haut, y - haut);
  std::rotate(elements_.begin() + static_cast<long>(debut), elements_.end() - 1, elements_.end());
  const double yi = haut + 4;
  // The icons come after the rotation, so they are painted over the band. Each carries the entry's
  // index with the tag "ouvrir", which makes the weapon, sex, type and arrow squares all open the
  // competition.
  image(lettres_arme(e.arme), couleurs::marine, "ouvrir", n, "", yi, MARGE);
  image(e.sexe.empty() ? "?" : lettres_arme(e.sexe), couleurs::violet, "ouvrir", n, "", yi,
        MARGE + TAILLE_IMAGE + 2);
  image(e.type_compe == "par_equipes" ? "EQ" : "I", couleurs::sarcelle, "ouvrir", n, "", yi,
        MARGE + 2 * (TAILLE_IMAGE + 2));
  image(">",
        e.reseau       ? couleurs::vert
        : e.sauvegarde ? couleurs::olive
                       : couleurs::bleu,
        "ouvrir", n, "", yi, COLONNE_DROITE);
  // Both tags begin with "menu_competition", and clic_zone tests only that beginning; a renamed
  // tag must keep it.
  if (!mode_diapo())
    image("...", couleurs::gris, e.reseau ? "menu_competition_special" : "menu_competition", n, "",
          yi, COLONNE_DROITE + 40 - 4);
  y += 0.5 * lh;
  return y;
}

void PageAccueil::ajuster_defilement() {
  // Across first: the bar at the bottom takes its height from the picture.
  const int large = std::max(1, ImageAccueil0.largeur());
  // The range is what does not fit: zero as soon as the picture is as wide as the page. The width
  // is taken as at least 1, so a window not yet sized does not give a visible part of zero.
  ScrollBoxPageAccueilH.fixer_plage(std::max(0, LARGEUR - large), large, 40);
  ScrollBoxPageAccueilH.fixer_visible(large < LARGEUR);
  const int vue = std::max(1, ImageAccueil0.hauteur());
  // A page 1500 high in a picture of 600 gives a range of 900, at which the last line of the page
  // touches the bottom.
  ScrollBoxPageAccueil.fixer_plage(std::max(0, hauteur_ - vue), vue, 40);
}

void PageAccueil::afficher_accueil(const std::string& dossier) {
  dossier_ = dossier;
  construire_liste();
  // A backups folder without any entry is left again with a message, and the list is built a
  // second time for the normal view, as the first pass looked only into that folder.
  if (!dossier_.empty() && entrees_.empty()) {
    dossier_.clear();
    information(texte("pas_svg_compe"));
    construire_liste();
  }
  trier();
  cle_tri_precedente_.clear();
  mettre_en_page();
  ajuster_defilement();
  ImageAccueil0.redessiner();
  // A backup made when the last session failed to save is offered once.
  const std::string svg = option_texte("svg_sur_probleme");
  if (!svg.empty()) {
    // Cleared and stored before the question is asked, so neither a refusal nor a failed opening
    // brings the question back in the next session.
    fixer_option("svg_sur_probleme", nullptr);
    enregistrer_options();
    // The literal is split after \xE9 on purpose: a hexadecimal escape takes in every hex digit
    // that follows, so the "e" after it would become part of the character's code.
    if (question("&VALDORE\rOuvrir la sauvegarde qui a \xE9t\xE9 effectu\xE9"
                 "e \xE0 la suite du probl\xE8me de la derni\xE8re session",
                 true) &&
        ouvrir_fichier)
      ouvrir_fichier(joindre_chemin(svg, "competition.vdw"));
  }
}

// Sorts and lays out again from the entries and the web answer already in memory. Unfolding an
// event therefore sends no new request, and changing the sort does not read the folders again.
void PageAccueil::rafraichir_accueil() {
  trier();
  mettre_en_page();
  ajuster_defilement();
  ScrollBoxPageAccueil.fixer_position(
      std::min(position_sauvee_, ScrollBoxPageAccueil.maximum() - 100));
  ImageAccueil0.redessiner();
}

void PageAccueil::peindre(Canevas& c) {
  const double haut = defilement(), bas = haut + c.hauteur(), gauche = decalage();
  c.couleur_brosse = couleurs::blanc;
  c.remplir({0, 0, c.largeur(), c.hauteur()});
  peints_ = 0;
  for (const ElementPage& e : elements_) {
    // Elements wholly above or below the visible part are skipped, while those that cross an edge
    // are still drawn. The order of elements_ is the order of painting, which is why bands must
    // come before their texts.
    if (e.rect.bas < haut || e.rect.haut > bas) continue;
    ++peints_;
    // Page coordinates become canvas coordinates by taking off both scroll offsets.
    const Rect r{e.rect.gauche - gauche, e.rect.haut - haut, e.rect.droite - gauche,
                 e.rect.bas - haut};
    switch (e.genre) {
      case ElementPage::Genre::bande:
        c.couleur_brosse = e.couleur;
        c.remplir(r);
        break;
      case ElementPage::Genre::image: {
        c.couleur_brosse = e.couleur;
        c.couleur_pinceau = couleurs::noir;
        c.brosse_pleine = true;
        c.rectangle(r);
        c.police = e.police;
        // The brush is switched off so that the letters do not paint a background over the square.
        // It must be on again afterwards, since the next rectangle relies on it being filled.
        c.brosse_pleine = false;
        // Measured after the font is set, because the centring needs the width of the letters as
        // they will be drawn.
        const double l = c.largeur_texte(e.texte), h = c.hauteur_texte(e.texte);
        c.ecrire(r.gauche + (r.largeur() - l) / 2, r.haut + (r.hauteur() - h) / 2, e.texte);
        c.brosse_pleine = true;
        break;
      }
      case ElementPage::Genre::texte:
        c.police = e.police;
        c.brosse_pleine = false;
        c.ecrire(r.gauche, r.haut, e.texte);
        c.brosse_pleine = true;
        break;
    }
  }
}

// ---- clicks ----

const ZoneClic* PageAccueil::zone_en(double x, double y) const {
  // The edges belong to the zone, and where two zones touch or overlap the one added first wins.
  for (const ZoneClic& z : zones_)
    if (x >= z.rect.gauche && x <= z.rect.droite && y >= z.rect.haut && y <= z.rect.bas) return &z;
  return nullptr;
}

void PageAccueil::ImageBoutonMouseDown(int x, int y) {
  // The mouse gives a place in the picture; adding the scroll offsets turns it into page
  // coordinates, the reverse of what peindre does.
  if (const ZoneClic* z = zone_en(x + decalage(), y + defilement())) {
    const ZoneClic copie = *z;  // the page may be laid out again by the click
    clic_zone(copie);
  }
}

void PageAccueil::clic_zone(const ZoneClic& z) {
  // Null for a button without an entry, and also for an index beyond the list, so the branches
  // below test the pointer and need no range check.
  const EntreeCompetition* e = z.entree >= 0 && static_cast<size_t>(z.entree) < entrees_.size()
                                   ? &entrees_[static_cast<size_t>(z.entree)]
                                   : nullptr;
  if (z.tag == "bienvenue") {
    reduit_ = !reduit_;
    // The folded state is stored as the symbol "vrai" and the full state as no value, which
    // matches how the constructor reads the option.
    fixer_option("bienvenue_reduit_4", reduit_ ? StrToSym("vrai") : nullptr);
    enregistrer_options();
    afficher_accueil(dossier_);
  } else if (z.tag == "ouvrir") {
    // The same tag serves the general button: without an entry it leads to the file dialog instead
    // of a particular competition.
    if (!e) {
      if (ouvrir_dialogue) ouvrir_dialogue();
    } else if (e->reseau) {
      if (ouvrir_client_udp) ouvrir_client_udp(*e);
    } else if (ouvrir_fichier) {
      // Copied first because e points into entrees_, which the opening may rebuild while the path
      // is still in use.
      const std::string chemin = e->chemin;
      ouvrir_fichier(chemin);
    }
  } else if (z.tag == "actualiser") {
    services_reseau().demander_competitions();
    afficher_accueil();
  } else if (z.tag.rfind("menu_competition", 0) == 0) {
    if (e) menu_entree(*e);
  } else if (z.tag == "source_compe") {
    // The text must match the one given to the button in choix_des_sources; anything not
    // recognised falls back to the recent list.
    const SourceCompe s = z.donnee == "internet"              ? SourceCompe::internet
                          : z.donnee == "client_serveur"      ? SourceCompe::client_serveur
                          : z.donnee == "compe_du_repertoire" ? SourceCompe::compe_du_repertoire
                                                              : SourceCompe::compe_recentes;
    // A warning only: the source is changed all the same after the message.
    if (mode_diapo() && s == SourceCompe::compe_du_repertoire)
      attention(texte("dangereuxparfichier1") + "\r" + texte("dangereuxparfichier2") + "\r" +
                texte("client_serveur_vert"));
    choisir_source(s);
    afficher_accueil();
  } else if (z.tag == "ordre") {
    choisir_tri(z.donnee);
  } else if (z.tag == "jour_web") {
    jour_web_ = z.donnee;
    afficher_accueil();
  } else if (z.tag == "voir_compes_ce_tournoi") {
    // One identifier is held, so unfolding an event folds the one that was open.
    groupe_ouvert_ = z.donnee;
    rafraichir_accueil();
  } else if (z.tag == "cacher_compes_tournoi") {
    groupe_ouvert_.clear();
    rafraichir_accueil();
  } else if (z.tag == "ouvrir_internet") {
    if (ouvrir_internet) ouvrir_internet(z.donnee);
  } else if (z.tag == "menuOpenWeb" || z.tag == "encoding") {
    // The menus are filled again at each click, so their captions follow the current language and
    // the tick the current encoding.
    preparer_popups();
    const auto [gauche, haut] = origine_fenetres ? origine_fenetres() : std::pair<int, int>(0, 0);
    // The row's height is in page coordinates, so the scroll offset is taken off before the
    // window's origin is added.
    const int y = haut + static_cast<int>(haut_encodage_) + 20 - defilement();
    if (z.tag == "menuOpenWeb")
      MenuOpenWeb.montrer_a_la_souris(gauche + 50, y);
    else
      MenuEncodage.montrer_a_la_souris(gauche + static_cast<int>(fin_encodage_) - 150, y);
  }
}

void PageAccueil::menu_entree(const EntreeCompetition& e0) {
  const EntreeCompetition e = e0;  // the list may be rebuilt by the action
  if (e.reseau) {
    int indice = 1;
    bool ok = false;
    choix(texte("client_serveur"),
          "Open in normal client-server\rOpen in client-server for sending data to the Web", indice,
          ok);
    // Leaves on a cancelled choice and on an index outside the two options.
    if (!ok || indice < 1 || indice > 2) return;
    // The sending mode must be set before the client opens, as the opening is started on the next
    // line.
    if (indice == 2) fixer_mode_envoi_aux(true);
    if (ouvrir_client_udp) ouvrir_client_udp(e);
    return;
  }
  // The backups folder: the folder + "-BAK", or the parent when the folder is itself a
  // backup of it.
  const std::string dossier = dossier_de(e.chemin);
  std::string bak = dossier + "-BAK";
  const std::string nom = nom_de(dossier), parent = dossier_de(dossier);
  // The 12 characters are the dash and the stamp. "Open-0305_184210" without them is "Open", and
  // its parent is named "Open-BAK", so the backups shown are those in the parent and not in a
  // folder "Open-0305_184210-BAK".
  if (nom.size() > 12 && nom_de(parent) == nom.substr(0, nom.size() - 12) + "-BAK") bak = parent;
  const bool avec_bak = dossier_existe(bak);
  // The labels are made from the actions in the same order, so the index chosen by the user leads
  // straight back to the action's name.
  std::vector<std::string> actions;
  std::vector<std::string> libelles;
  if (!dossier_.empty()) actions.push_back("accueil");
  actions.push_back("OuvrirCetteCompe");
  actions.push_back("ouvrir_aux");
  if (avec_bak) actions.push_back("montrer_svg");
  // Removal makes sense for remembered paths only, so it is not offered in a backups folder or for
  // the competitions folder, whose entries come from the disk.
  if (dossier_.empty() && source_ != SourceCompe::compe_du_repertoire)
    actions.push_back("enleverDeListe");
  for (const std::string& a : actions) libelles.push_back(texte_maj(a));
  const std::optional<int> i = choix_parmi(titre_dossier(e), libelles, -1);
  if (!i) return;
  const std::string& a = actions[static_cast<size_t>(*i)];
  if (a == "accueil")
    afficher_accueil();
  else if (a == "OuvrirCetteCompe" && ouvrir_fichier)
    ouvrir_fichier(e.chemin);
  else if (a == "ouvrir_aux" && ouvrir_auxiliaire)
    ouvrir_auxiliaire(e.chemin);
  else if (a == "montrer_svg")
    afficher_accueil(bak);
  else if (a == "enleverDeListe") {
    if (retirer_recent) retirer_recent(e.chemin);
    afficher_accueil();
  }
}

void PageAccueil::preparer_popups() {
  MenuOpenWeb.vider();
  MenuOpenWeb.ajouter("compe_aujourdhui", texte_maj("compe_aujourdhui")).sur_clic = [this] {
    jour_web_.clear();  // today
    afficher_accueil();
  };
  MenuOpenWeb.ajouter("saisie_identifiant", texte_maj("saisie_identifiant")).sur_clic = [this] {
    if (ouvrir_internet) ouvrir_internet("?");
  };
  // Model creator: the broadcast system must be connected first (its client makes the
  // connection); the competition is then asked as model author.
  MenuOpenWeb.ajouter("ouvrir_createur", "Open a competition as model creator").sur_clic = [this] {
    if (!services_web().connecte_diffusion()) {
      attention(texte("diffusion_non_connectee"));
      return;
    }
    if (ouvrir_internet) ouvrir_internet("?a");
  };
  MenuOpenWeb.ajouter("saisie_date", texte_maj("saisie_date")).sur_clic = [this] {
    // The field starts with the day now shown, so the user corrects it instead of typing it whole.
    std::string jour = jour_web_, vide;
    bool ok = false;
    lire_champs("string", "", texte_maj("saisie_date") + " (yyyy-mm-dd)", ok, jour, vide, "");
    int a = 0, mo = 0, j = 0;
    char fin = 0;
    // The last %c refuses text after the day, as a fourth conversion would then succeed. A
    // cancelled or invalid entry leaves the current day as it was.
    if (!ok || std::sscanf(jour.c_str(), "%4d-%2d-%2d%c", &a, &mo, &j, &fin) != 3 || a < 1900 ||
        mo < 1 || mo > 12 || j < 1 || j > 31)
      return;
    // Written again with two digits, so "2024-3-5" becomes "2024-03-05"; the comparisons of dates
    // as texts depend on that form.
    jour_web_ = std::to_string(a) + "-" + deux_chiffres(mo) + "-" + deux_chiffres(j);
    afficher_accueil();
  };
  MenuEncodage.vider();
  for (const Codage& c : codages_connus()) {
    ElementMenu& e =
        MenuEncodage.ajouter("codage" + std::to_string(c.numero), c.libelle + " - " + c.nom);
    e.fixer_coche(c.nom == nom_codage());
    // The encoding is captured by value, since the loop's reference does not outlive the loop
    // while the handler does.
    e.sur_clic = [this, c] {
      fixer_codage_choisi(c.numero, c.nom, c.libelle);
      afficher_accueil();
    };
  }
}

// ---- discovery ----

void PageAccueil::verifier_competitions_ouvertes() {
  // Meant to be called repeatedly, as each call does one step at most: wait, redisplay or send a
  // request. The internet source needs none of this, because its list holds no announcements.
  if (source_ == SourceCompe::internet) return;
  const DateHeure now = horloge().maintenant();
  if (!verification_faite_ && decouverte_ == Decouverte::attente) {
    // The difference is counted in tenths of a second, so answers get a full second before the
    // first display. The page is rebuilt only if something was announced.
    if (ecart_dixiemes(now, demande_decouverte_) > 9) {
      decouverte_ = Decouverte::inactive;
      verification_faite_ = true;
      if (services_reseau().competitions_annoncees()) {
        tracer_si("opencompe", "First display of open competitions");
        afficher_accueil(dossier_);
      }
      derniere_verification_ = now;
    }
    return;
  }
  // At least 4 seconds separate two steps, and steps alternate between asking and showing: a
  // request at 0 s is followed by a redisplay at 4 s at the earliest and a new request at 8 s.
  if (verification_faite_ && ecart_dixiemes(now, derniere_verification_) < 40) return;
  derniere_verification_ = now;
  verification_faite_ = true;
  if (decouverte_ == Decouverte::attente) {
    tracer_si("opencompe", "Redisplay of open competitions");
    // The current folder is passed on, so a periodic redisplay does not throw the user out of a
    // backups view.
    afficher_accueil(dossier_);
    decouverte_ = Decouverte::inactive;
  } else if (!mode_commondata()) {
    services_reseau().demander_competitions();
    decouverte_ = Decouverte::attente;
    demande_decouverte_ = now;
  }
}

}  // namespace valdore
