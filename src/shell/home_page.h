// The home page of the main window: a page drawn by the program itself, with the welcome
// band, the title band of the open competition and, when none is open, the lists from which
// a competition is opened: the recent competitions, those of the competitions folder or of a
// chosen folder (backups), and those announced by other computers on the network.
//
// The page is laid out once per display into a list of drawing elements and a hit list
// (the rectangle, tag and data of every picture that reacts to a click); painting draws only
// the elements that lie in the visible part, so that a folder of hundreds of competitions
// costs no picture tens of thousands of pixels high. A click looks the point up in the hit
// list, in page coordinates (bounds included).
//
// Opening is not done here: the hooks (ouvrir_fichier, ouvrir_dialogue, ...) are filled by
// the code that opens competitions.
#pragma once

#include "lang/values.h"
#include "platform/canvas.h"
#include "platform/clock.h"
#include "platform/menu.h"
#include "platform/scroll_bar.h"
#include "platform/simple_controls.h"

#include <functional>
#include <string>
#include <vector>

namespace valdore {

class Reglages;

// One listed competition.
struct EntreeCompetition {
  std::string chemin;  // its competition file (empty for a network entry)
  int numero = 0;      // rank in the recent list (0: not from it)
  // Header fields of the competition file (or of the announcement).
  std::string id_reseau, date, arme, sexe, type_compe, titre, etat;
  int cle_date = 0;         // yyyymmdd of the date, 0 when it is not a date
  bool sauvegarde = false;  // its folder holds "BACKUP.txt"
  // Announced by another computer.
  bool reseau = false;
  std::string ordinateur, ip;
  int port = 0;
};

// The header line of a competition file (";|compe=...|encoding=...|date=...|arme=...|
// sexe=...|type_compe=...|titre=...|etat=...|") read into an entry; false when the first
// line is no header. Reads at most the first 4096 bytes of a regular file.
bool lire_entete_competition(const std::string& chemin, EntreeCompetition& e);
// Every subfolder of the folder holding "competition.vdw" and no "ERROR.txt".
std::vector<EntreeCompetition> competitions_du_dossier(const std::string& dossier);
// An announcement of another computer checked as outside input: a plain computer name, a
// dotted IPv4 address, a port 1..65535, an identifier of letters, digits, "-" and "_", and
// header texts without control characters, each of bounded length. False: to be dropped.
bool annonce_valide(const EntreeCompetition& e);

enum class SourceCompe : uint8_t {
  aucune,
  internet,
  compe_recentes,
  compe_du_repertoire,
  client_serveur
};

// One clickable picture of the page.
struct ZoneClic {
  Rect rect;  // page coordinates
  std::string tag;
  int entree = -1;     // index in entrees(), or -1
  std::string donnee;  // a source, a sort key ...
};

// One drawing element of the page.
struct ElementPage {
  enum class Genre : uint8_t { bande, texte, image };
  Genre genre = Genre::texte;
  Rect rect;
  std::string texte;  // a text, or the picture's letters
  Police police;
  Couleur couleur = couleurs::blanc;  // band or picture colour
};

class PageAccueil {
 public:
  PageAccueil();
  ~PageAccueil();
  PageAccueil(const PageAccueil&) = delete;
  PageAccueil& operator=(const PageAccueil&) = delete;

  // The drawn page and its scroll bars (the main window puts them on its home page panel):
  // down the page, and across it while the picture is narrower than the page.
  BoiteDessin ImageAccueil0{"ImageAccueil0"};
  BarreDefilement ScrollBoxPageAccueil{"ScrollBoxPageAccueil"};
  BarreDefilement ScrollBoxPageAccueilH{"ScrollBoxPageAccueilH"};

  // Width of the page, margins and columns.
  static constexpr int LARGEUR = 860;
  static constexpr int MARGE = 20;
  static constexpr int RETRAIT = 60;
  static constexpr int COLONNE_DROITE = 784 - 20;

  // Redraws the page; with a folder, lists the competitions of that folder (backups).
  void afficher_accueil(const std::string& dossier = "");
  // The same lists laid out again (after a change of sort key), scroll kept.
  void rafraichir_accueil();
  // A mouse-down at a point of the visible picture (ImageBoutonMouseDown).
  void ImageBoutonMouseDown(int x, int y);
  // Paints the visible part: elements that meet [scroll, scroll + height].
  void peindre(Canevas& c);
  // Every second while the normal lists show and no competition is open: the discovery of
  // the competitions opened on other computers.
  void verifier_competitions_ouvertes();

  // ---- hooks ----

  // Opening a file entry, the open dialog, opening as auxiliary from the file, opening as
  // client of another computer, removing a path from the recent list.
  std::function<void(const std::string& chemin)> ouvrir_fichier;
  std::function<void()> ouvrir_dialogue;
  std::function<void(const std::string& chemin)> ouvrir_auxiliaire;
  std::function<void(const EntreeCompetition& e)> ouvrir_client_udp;
  std::function<void(const std::string& chemin)> retirer_recent;
  // Opening a competition published on the web service, by its web identifier ("?": the
  // identifier is asked).
  std::function<void(const std::string& id_web)> ouvrir_internet;
  // Where child windows open on the screen (the popups of the web section open there).
  std::function<std::pair<int, int>()> origine_fenetres;

  // The popups of the web section: the ways to open from the web (today's competitions, an
  // identifier, a date) and the encodings. The main window registers them on its form.
  Menu MenuOpenWeb{"MenuOpenWeb"};
  Menu MenuEncodage{"MenuEncodage"};
  // The product name shown in the welcome; the competitions folder; the program's main file
  // name ("competition.vdw").
  std::string nom_produit = "Valdore";
  std::string dossier_competitions;
  std::string nom_fichier_principal = "competition.vdw";
  // The settings that name the web service (nullptr: the user's).
  Reglages* reglages = nullptr;

  // ---- state ----

  SourceCompe source() const { return source_; }
  void choisir_source(SourceCompe s);
  const std::string& cle_tri() const { return cle_tri_; }
  void choisir_tri(const std::string& cle);
  bool bienvenue_reduite() const { return reduit_; }
  const std::string& dossier_liste() const { return dossier_; }
  const std::vector<EntreeCompetition>& entrees() const { return entrees_; }
  const std::vector<ZoneClic>& zones() const { return zones_; }
  const std::vector<ElementPage>& elements() const { return elements_; }
  int hauteur_page() const { return hauteur_; }
  // The position of the page shown at the top of the picture.
  int defilement() const { return ScrollBoxPageAccueil.position(); }
  void fixer_defilement(int y);
  // The position of the page shown at the left of the picture (0 while the page fits).
  int decalage() const {
    return ScrollBoxPageAccueilH.visible() ? ScrollBoxPageAccueilH.position() : 0;
  }
  // Remembers the scroll position (the main timer, while the home tab shows); a redraw of
  // the same lists comes back to min(remembered, range - 100).
  void noter_position() { position_sauvee_ = defilement(); }
  // The first hit record that contains the page point, or nullptr.
  const ZoneClic* zone_en(double x, double y) const;
  // Number of elements the last painting drew.
  size_t elements_peints() const { return peints_; }

  // The web source: the chosen day ("yyyy-mm-dd", today at first use), the expanded event.
  const std::string& jour_web() const { return jour_web_; }
  void choisir_jour_web(const std::string& jour) { jour_web_ = jour; }
  // The day's answer of the web service (nil when none or refused).
  Alo* reponse_web() const { return reponse_web_; }

  // The preference lists of the sorts (rotated by a second click on the same key).
  std::vector<std::string> pref_armes{"fleuret", "epee", "sabre"};
  std::vector<std::string> pref_sexes{"masculin", "feminin"};
  std::vector<std::string> pref_types{"individuelle", "par_equipes"};

 private:
  void construire_liste();
  void trier();
  void mettre_en_page();
  // The fonts of the page and the height of a line of plain text.
  struct PolicesAccueil {
    Police normal, gras, titre;
    double lh = 0;
  };
  double bandeau_bienvenue(double y, const PolicesAccueil& polices);
  double bandeau_competition(Alo* compe, double y, const PolicesAccueil& polices);
  double choix_des_sources(double y, const PolicesAccueil& polices);
  double bandeau_entree(size_t i, double y, const PolicesAccueil& polices);
  void clic_zone(const ZoneClic& z);
  void menu_entree(const EntreeCompetition& e);
  void ajuster_defilement();
  std::string titre_dossier(const EntreeCompetition& e) const;
  void charger_web();
  void preparer_popups();
  void mettre_en_page_web(double& y);

  // Layout helpers.
  double ecrire(const std::string& t, double x, double y, const Police& p, double droite,
                bool couper);
  void bande(Couleur c, double haut, double hauteur);
  void image(const std::string& lettres, Couleur c, const std::string& tag, int entree,
             const std::string& donnee, double haut, double gauche);

  std::string dossier_;
  std::string jour_web_, groupe_ouvert_;
  Alo* reponse_web_ = nullptr;  // held
  SourceCompe source_ = SourceCompe::aucune;
  std::string cle_tri_ = "numero", cle_tri_precedente_;
  bool reduit_ = false;
  std::vector<EntreeCompetition> entrees_;
  std::vector<ZoneClic> zones_;
  std::vector<ElementPage> elements_;
  int hauteur_ = 0;
  int position_sauvee_ = 0;
  double haut_encodage_ = 0, fin_encodage_ = 0;  // the encoding row's place
  size_t peints_ = 0;
  enum class Decouverte : uint8_t { aucune, attente, inactive } decouverte_ = Decouverte::aucune;
  bool verification_faite_ = false;
  DateHeure derniere_verification_, demande_decouverte_;
};

}  // namespace valdore
