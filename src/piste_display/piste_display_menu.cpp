// The main window's menu, piste button, language and captions.
#include "base/character_sets.h"
#include "display_support/display_dialogs.h"
#include "display_support/display_encodings.h"
#include "display_support/display_log.h"
#include "display_support/display_strings.h"
#include "display_support/display_texts.h"
#include "piste_display/piste_display_window.h"
#include "platform/os.h"
#include "platform/screen.h"

#include <fstream>

namespace valdore {

using namespace affichage;  // the display programs' dialogs

namespace {

// The encoding items: name, caption (the encoding's name ends the caption).
const std::pair<const char*, const char*> ITEMS_ENCODAGE[] = {
    {"OccidentalISO1", "Occidental encoding - ISO-8859-1"},
    {"CentralEuropWindows1250", "Central Europe encoding - Windows-1250"},
    {"BalticWindows1257", "Baltic encoding - Windows-1257"},
    {"CyrillicWindows1251", "Cyrillic encoding - Windows-1251"},
    {"GreekWindows1253", "Greek encoding - Windows-1253"},
    {"TurkishWindows1254", "Turkish encoding - Windows-1254"},
    {"ArabicWindows1256", "Arabic encoding - Windows-1256"},
    {"HebrewWindows1255", "Hebrew encoding - Windows-1255"},
    {"SimplifiedChineseencodingWindows936", "Simplified Chinese encoding - Windows-936"},
    {"raditionalChineseencodingWindows950", "Traditional Chinese encoding - Windows-950"},
    {"JapaneseencodingWindows932", "Japanese encoding - Windows-932"},
    {"KoreanencodingWindows949", "Korean encoding - Windows-949"},
    {"VietnameseencodingWindows1258", "Vietnamese encoding - Windows-1258"},
    {"ThaiencodingWindows874", "Thai encoding - Windows-874"},
};

std::string minuscules(std::string t) {
  for (char& c : t)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  return t;
}

std::string nom_long_ecran(const std::string& e) {
  if (e == "C") return "Classic dispay";
  if (e == "L") return "Big names dispay";
  if (e == "O") return "Logo dispay";
  return "???";
}

// An answer of digits (empty counts as 0) bounded to the range; nothing for other text.
bool lire_borne(const std::string& reponse, int mini, int maxi, int& valeur) {
  const std::string t = trim_espaces_2(reponse);
  // The length test comes before std::stoi: six digits, 999999 at most, fit an int, whereas a
  // longer run could make stoi throw. On refusal valeur keeps what the caller put there.
  if (!que_des_chiffres_2(t) || t.size() > 6) return false;
  // Numbers out of range are pulled to the nearest bound, not refused: with 4 and 60, "2" gives 4
  // and "75" gives 60.
  valeur = std::clamp(t.empty() ? 0 : std::stoi(t), mini, maxi);
  return true;
}

}  // namespace

// The names given in construire_menu are the keys here. BtnMenuClick uses the result without a
// null test, so an item renamed or removed there must be changed in the callers too.
ElementMenu* TFicheEcranPiste::item(const std::string& nom) const {
  return PopupMenu1.trouver(nom);
}

CreditsLumora& credits_lumora() {
  static CreditsLumora c;
  return c;
}

// Runs once, from the constructor, before a language is loaded. The captions are starting values:
// MettreTextes replaces some of them, and BtnMenuClick renews those that depend on the settings.
void TFicheEcranPiste::construire_menu() {
  auto ajouter_item = [](auto& parent, const char* nom, const char* legende,
                         std::function<void()> f) -> ElementMenu& {
    ElementMenu& e = parent.ajouter(nom, legende);
    e.sur_clic = std::move(f);
    return e;
  };
  ajouter_item(PopupMenu1, "Apropos1", "A propos", [this] { afficher_apropos(); });
  ElementMenu& modes = PopupMenu1.ajouter("Displaymode1", "Display mode");
  const char* noms[] = {"ModeClassic1",          "ModeLarge1", "ModeAlternaneTimer1",
                        "ModeAlternaneFencing1", "Logo1",      "LogoEphemere"};
  const char* legendes[] = {
      "Classic mode", "Big names mode",  "Alternate mode (timer)", "Alternate mode (fencing)",
      "Logo",         "Logo (Temporary)"};
  // Letter i belongs to noms[i] and legendes[i]: index 3 is ModeAlternaneFencing1 with F. The
  // three lists and the loop's 6 must change together, and BtnMenuClick repeats the same pairs for
  // the ticks.
  const char* lettres = "CLTFOE";
  for (int i = 0; i < 6; ++i) {
    const std::string l(1, lettres[i]);
    // l is captured by value because the action runs long after the loop's string is gone.
    ajouter_item(modes, noms[i], legendes[i], [this, l] { ChangerMode(l); });
  }
  ajouter_item(modes, "ContenuTimer1", "Content of Alternate mode (Timer)",
               [this] { ContenuAlterne(true); });
  ajouter_item(modes, "PeriodTimer1", "Periods of Alternate mode (Timer)",
               [this] { PeriodTimer1Click(); });
  ajouter_item(modes, "ContentFencing1", "Content of Alternate mode (Fencing)",
               [this] { ContenuAlterne(false); });
  ElementMenu& position = PopupMenu1.ajouter("Position1", "Position");
  ajouter_item(position, "TopLeft", "Top Left", [this] { placer_quart(true, true); });
  ajouter_item(position, "TopRight1", "Top Right", [this] { placer_quart(false, true); });
  ajouter_item(position, "BottomLeft1", "Bottom Left", [this] { placer_quart(true, false); });
  ajouter_item(position, "BottomRigth1", "Bottom Rigth", [this] { placer_quart(false, false); });
  ElementMenu& marge = PopupMenu1.ajouter("Margin1", "Margin");
  ajouter_item(marge, "Rightmargin1", "Right margin", [this] {
    PanelMargeDroite.fixer_visible(!PanelMargeDroite.visible());
    FormResize();
  });
  ajouter_item(marge, "BottomMargin1", "Bottom Margin", [this] {
    PanelMargeBasse.fixer_visible(!PanelMargeBasse.visible());
    FormResize();
  });
  ajouter_item(PopupMenu1, "WithPhotos1", "With photos", [this] {
    reglages.avec_photos = !reglages.avec_photos;
    // Switching photos off also drops photos_autre_ordi; switching them on again does not bring it
    // back.
    if (!reglages.avec_photos) reglages.photos_autre_ordi = false;
    redessiner();
  });
  ajouter_item(PopupMenu1, "Tailledesnoms1", "Tailledesnoms", [this] { Tailledesnoms1Click(); });
  ajouter_item(PopupMenu1, "Flagwithframe1", "Flag with frame",
               [this] { reglages.drapeau_cadre = !reglages.drapeau_cadre; });
  ajouter_item(PopupMenu1, "effacer2", "effacer", [this] { BtnEffacerClick(); });
  ajouter_item(PopupMenu1, "inverserpiste1", "inverser piste", [this] {
    reglages.inverser_cotes = !reglages.inverser_cotes;
    // The tick is set here because BtnMenuClick does not refresh this item.
    item("inverserpiste1")->fixer_coche(reglages.inverser_cotes);
    affichage.Effacer(false);
    redessiner();
  });
  ajouter_item(PopupMenu1, "SessioncodeforValdoreSwitch1", "Session code for Valdore Switch",
               [this] { SessioncodeforValdoreSwitch1Click(); });
  ajouter_item(PopupMenu1, "changerPort", "Change Port", [this] {
    FicheConfig.montrer();
    FicheConfig.FormActivate();
  });
  ajouter_item(PopupMenu1, "LangueLanguage1", "Langue - Language", [this] { BtnLangue1Click(); });
  ElementMenu& encodages = PopupMenu1.ajouter("Characterencoding1", "Character encoding");
  ajouter_item(encodages, "DefaultEncoding", "Default encoding", [this] { appliquer_charset(1); });
  for (const auto& [nom, legende] : ITEMS_ENCODAGE) {
    const std::string l = legende;
    // The encoding name is what follows the last " - ": "Occidental encoding - ISO-8859-1" gives
    // "iso-8859-1". A caption needs that separator: without it rfind returns npos, and npos + 3
    // wraps to 2, so nearly the whole caption would be taken as the name.
    const std::string code = minuscules(l.substr(l.rfind(" - ") + 3));
    ajouter_item(encodages, nom, legende, [this, code] { choisir_encodage_2(code); });
  }
  ajouter_item(PopupMenu1, "VerifyCyranomessage1", "Verify Cyrano messages",
               [this] { reglages.verifier_messages = !reglages.verifier_messages; });
  ajouter_item(PopupMenu1, "ShowMessages1", "Show messages", [this] {
    reglages.montrer_messages = !reglages.montrer_messages;
    Console.fixer_visible(reglages.montrer_messages);
  });
  // MettreTextes uses this pointer to translate the caption, so the element must stay at the same
  // address once the menu is built.
  Quitter1 = &ajouter_item(PopupMenu1, "Quitter1", "Quitter", [this] { fermer(); });
  ajouter_menu_popup(PopupMenu1);
}

// Brings captions and ticks in line with reglages just before the menu opens. The mode also
// changes through messages and the selector, and this way those paths need not touch the menu.
void TFicheEcranPiste::BtnMenuClick() {
  item("WithPhotos1")
      ->fixer_legende(std::string("With photos: ") + (reglages.avec_photos ? "YES" : "NO"));
  item("WithPhotos1")->fixer_coche(reglages.avec_photos);
  item("Apropos1")->fixer_legende(texte_2("apropos"));
  item("Displaymode1")->fixer_legende(nom_mode_affichage(reglages.mode_affichage));
  item("PeriodTimer1")
      ->fixer_legende(
          "Settings of Alternate mode (Timer): " + std::to_string(reglages.periodes_minuterie[0]) +
          "/" + std::to_string(reglages.periodes_minuterie[1]));
  const std::pair<const char*, const char*> modes[] = {
      {"ModeClassic1", "C"},          {"ModeLarge1", "L"}, {"ModeAlternaneTimer1", "T"},
      {"ModeAlternaneFencing1", "F"}, {"Logo1", "O"},      {"LogoEphemere", "E"}};
  for (const auto& [nom, l] : modes) item(nom)->fixer_coche(reglages.mode_affichage == l);
  item("VerifyCyranomessage1")->fixer_coche(reglages.verifier_messages);
  item("ShowMessages1")->fixer_coche(reglages.montrer_messages);
  item("Flagwithframe1")->fixer_coche(reglages.drapeau_cadre);
  item("Tailledesnoms1")
      ->fixer_legende("Max. name size: " + std::to_string(reglages.taille_max_nom));
  item("Rightmargin1")->fixer_coche(PanelMargeDroite.visible());
  item("BottomMargin1")->fixer_coche(PanelMargeBasse.visible());
  // Called here to refresh the encoding ticks; it changes no setting.
  Characterencoding1Click();
  // Adds the window and button offsets to place the menu below the button. With the window at 40,
  // 40 and the button at 4, 4 and 24 high, x is 50 and y is 40 + 4 + 24 + 32 = 100, or 73 without
  // a border.
  int x = BtnMenu.gauche() + gauche() + 6;
  int y = BtnMenu.haut() + haut() + BtnMenu.hauteur() + 32;
  if (bordure() == Bordure::aucune) y -= 27;
  PopupMenu1.montrer_a_la_souris(x, y);
}

void TFicheEcranPiste::BtnPisteClick() {
  // The literal breaks after \xE9 because a hex escape takes all the hex digits that follow:
  // joined to the next e, it would be read as \xE9e, too large for a char.
  const std::string m =
      "When the piste of the button is not *, Lumora accepts only messages concerning the "
      "indicated piste.\r"
      "Often, the piste is * and Valdore sends to Lumora only what concerns this Lumora.\r\r"
      "Quand la piste du bouton n'est pas *, Lumora accepte seulement les messages qui concernent "
      "la piste "
      "indiqu\xE9"
      "e.\r"
      "Souvent, la piste est * et Valdore envoie \xE0 Lumora seulement ce qui concerne ce "
      "Lumora.\r\r"
      "Do you want to change the piste / Voulez-vous changer la piste ?";
  if (!question_2(m, true)) return;
  std::string t = reglages.filtre_piste;
  bool ok = false;
  saisir_texte("Name of the piste (* means any piste)", t, ok);
  if (!ok) return;
  t = trim_espaces_2(t);
  // Blank input becomes "*", which stands for any piste, so no empty filter is stored here.
  reglages.filtre_piste = t.empty() ? "*" : t;
  BtnPiste.fixer_legende("Piste = " + reglages.filtre_piste);
}

void TFicheEcranPiste::ContenuAlterne(bool minuterie) {
  auto& paire = minuterie ? reglages.ecrans_minuterie : reglages.ecrans_rivirer;
  // Choices count from 1, and 0 means that the present pair is none of the three offered, for
  // instance Big names first and Classic second.
  int index = 0;
  if (paire[0] == "C" && paire[1] == "L")
    index = 1;
  else if (paire[0] == "C" && paire[1] == "O")
    index = 2;
  else if (paire[0] == "L" && paire[1] == "O")
    index = 3;
  bool ok = false;
  choix_2(std::string("&") + (minuterie ? "Content of Alternate mode (Timer)"
                                        : "Content of Alternate mode (Fencing)"),
          "Classic/Big names\rClassic/Logo\rBig names/Logo", index, ok);
  if (!ok) return;
  if (index == 1) paire = {"C", "L"};
  if (index == 2) paire = {"C", "O"};
  if (index == 3) paire = {"L", "O"};
  // Entering the mode again puts the first screen of the pair on display; otherwise ecran_courant
  // could still hold a letter that has left the pair.
  ChangerMode(minuterie ? "T" : "F");
}

void TFicheEcranPiste::PeriodTimer1Click() {
  for (int i = 0; i < 2; ++i) {
    std::string t = std::to_string(reglages.periodes_minuterie[i]);
    std::string nom = nom_long_ecran(reglages.ecrans_minuterie[i]);
    for (char& c : nom)
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    bool ok = false;
    saisir_texte("Period of the " + nom, t, ok);
    int v = 0;
    // A cancelled entry, or one that lire_borne refuses, keeps the old period; the rest end up
    // between 4 and 60 seconds.
    if (ok && lire_borne(t, 4, 60, v)) reglages.periodes_minuterie[i] = v;
  }
  ChangerMode("T");
}

void TFicheEcranPiste::Tailledesnoms1Click() {
  std::string t = std::to_string(reglages.taille_max_nom);
  bool ok = false;
  saisir_texte("Max. name size", t, ok);
  int v = 0;
  if (!ok || !lire_borne(t, 10, 20, v)) return;
  reglages.taille_max_nom = v;
  // Cut from nom_recu, not from nom, which an earlier limit may have shortened: a 15-letter name
  // cut to 10 gets 14 letters back when the limit rises to 14. substr counts bytes.
  etat.droite.nom = etat.droite.nom_recu.substr(0, static_cast<size_t>(v));
  etat.gauche.nom = etat.gauche.nom_recu.substr(0, static_cast<size_t>(v));
  redessiner();
}

void TFicheEcranPiste::SessioncodeforValdoreSwitch1Click() {
  std::string t = reglages.code_session;
  bool ok = false;
  saisir_texte("Session code for Valdore Switch", t, ok);
  if (!ok) return;
  reglages.code_session = t;
  TitreFenetre();
}

void TFicheEcranPiste::choisir_encodage_2(const std::string& nom) {
  // Starts at -1 so that a name for which encodage_par_nom finds no number is dropped below, as is
  // the set already in use.
  int numero = -1;
  std::string libelle;
  encodage_par_nom(minuscules(nom), numero, libelle);
  if (numero < 0 || numero == reglages.jeu_caracteres) return;
  appliquer_charset(numero);
  // Must follow appliquer_charset, which records the number with an empty name and label; in the
  // other order the name and label chosen here would be lost.
  fixer_codage_choisi(numero, minuscules(nom), libelle);
}

void TFicheEcranPiste::appliquer_charset(int numero) {
  reglages.jeu_caracteres = numero;
  // Every window and the screen take the character set (the shared encoding choice).
  fixer_codage_choisi(numero, "", "");
  appliquer_charset_partout();
  redessiner();
}

void TFicheEcranPiste::Characterencoding1Click() {
  // The numbers are those appliquer_charset stores in reglages.jeu_caracteres; as no number occurs
  // twice, at most one of these items is ticked.
  const std::pair<const char*, int> coches[] = {
      {"DefaultEncoding", 1},           {"OccidentalISO1", 0},
      {"CentralEuropWindows1250", 238}, {"CyrillicWindows1251", 204},
      {"GreekWindows1253", 161},        {"TurkishWindows1254", 162},
      {"HebrewWindows1255", 177},       {"ArabicWindows1256", 178},
      {"BalticWindows1257", 186},       {"VietnameseencodingWindows1258", 163},
      {"ThaiencodingWindows874", 222}};
  for (const auto& [nom, n] : coches) item(nom)->fixer_coche(reglages.jeu_caracteres == n);
}

void TFicheEcranPiste::afficher_apropos() {
  FicheInfoWeb.fixer_legende(texte_maj_2("apropos"));
  FicheInfoWeb.Label1.fixer_legende("Lumora version 1.4 - 8/3/2022");
  FicheInfoWeb.Label2.fixer_legende(texte_maj_2("auteur") + " " + credits_lumora().auteur);
  FicheInfoWeb.Label3.fixer_legende(credits_lumora().adresse);
  FicheInfoWeb.Label4.fixer_legende(credits_lumora().site1);
  FicheInfoWeb.Label5.fixer_legende(credits_lumora().site2);
  FicheInfoWeb.montrer();
}

// Puts the window on one quarter of the screen: on 1920 x 1080, bottom right gives position 960,
// 540 and size 960 x 540.
void TFicheEcranPiste::placer_quart(bool a_gauche, bool en_haut) {
  const TailleEcran e = taille_ecran();
  fixer_limites(a_gauche ? 0 : e.largeur / 2, en_haut ? 0 : e.hauteur / 2, e.largeur / 2,
                e.hauteur / 2);
  // Margins go on the edges facing the other quarters: a left window gets the right margin, an
  // upper one the bottom margin, which keeps displays placed side by side apart.
  PanelMargeDroite.fixer_visible(a_gauche);
  PanelMargeBasse.fixer_visible(en_haut);
  FormResize();
}

std::string TFicheEcranPiste::fichier_langue_opt() const {
  return joindre_chemin(joindre_chemin(dossier_base_, "Ressources1"), "langLumora.opt");
}

// Tries the remembered language file first and falls back on the language window, which holds the
// program until it is closed. Here a choice is remembered if it loaded, so after a failure the
// window comes back at the next start.
void TFicheEcranPiste::ChargerLangue() {
  bool charge = false;
  if (auto contenu = lire_fichier(fichier_langue_opt())) {
    std::string c = *contenu;
    const std::string chemin = trim_espaces_2(c.substr(0, c.find_first_of("\r\n")));
    if (!chemin.empty()) charge = charger_fichier_textes_2(chemin, false);
  }
  if (!charge) {
    FicheLangue.montrer_modal();
    const std::string chemin =
        joindre_chemin(joindre_chemin(joindre_chemin(dossier_programme_, "Ressources2"), "Textes"),
                       FicheLangue.fichier_choisi);
    // The empty test comes first so that no load is tried on a path without a file name.
    charge = !FicheLangue.fichier_choisi.empty() && charger_fichier_textes_2(chemin, false);
    if (charge) {
      creer_dossier(dossier_de(fichier_langue_opt()));
      ecrire_fichier_sur(fichier_langue_opt(), chemin + "\r\n");
    }
  }
  journal_2(charge ? "ChargementLangues, OK" : "ChargementLangues, ECHEC");
  if (charge) MettreTextes();
}

// An empty choice leaves the texts and the stored path alone. The path written here is the one
// ChargerLangue reads at the next start.
void TFicheEcranPiste::BtnLangue1Click() {
  FicheLangue.montrer_modal();
  if (FicheLangue.fichier_choisi.empty()) return;
  const std::string chemin =
      joindre_chemin(joindre_chemin(joindre_chemin(dossier_programme_, "Ressources2"), "Textes"),
                     FicheLangue.fichier_choisi);
  charger_fichier_textes_2(chemin, false);
  creer_dossier(dossier_de(fichier_langue_opt()));
  ecrire_fichier_sur(fichier_langue_opt(), chemin + "\r\n");
  MettreTextes();
}

void TFicheEcranPiste::MettreTextes() {
  TitreFenetre();
  // The label is made wide enough for a four-digit count in its own font. With the bounds from
  // construire_outils it starts at 294 + 100 + 20 = 414.
  LabelErrors.fixer_limites(
      CBAvecLampesBlanches.gauche() + CBAvecLampesBlanches.largeur() + 20, LabelErrors.haut(),
      static_cast<int>(mesureur_texte().largeur(LabelErrors.police(), "ERRORS: 1000")),
      LabelErrors.hauteur());
  if (Quitter1) Quitter1->fixer_legende(texte_maj_2("justequitter") + " Lumora");
  if (ElementMenu* e = item("effacer2")) e->fixer_legende(texte_maj_2("effacer"));
  if (ElementMenu* e = item("inverserpiste1")) e->fixer_legende(texte_maj_2("inverser"));
}

}  // namespace valdore
