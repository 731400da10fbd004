/*
 * Lays out a modal dialog around one version of a document and turns the way it is closed into an
 * optional number. demander_version_document fills the fields first, then the captions and the log
 * text, and only then shows the form. The buttons either switch the log view in place or close the
 * form with a result code, which is mapped to a number after the modal loop ends.
 */
#include "entities/windows/version_dialog.h"

#include "base/interaction.h"
#include "base/texts.h"
#include "platform/colours_fonts.h"

namespace valdore {

namespace {

// These codes link the button handlers to demander_version_document; a result other than the first
// two gives no number.
constexpr int RESULTAT_NOUVELLE = 1;
constexpr int RESULTAT_NUMERO = 6;
constexpr int RESULTAT_OK = 7;

}  // namespace

TFicheVersionDocu::TFicheVersionDocu() : Fiche("TFicheVersionDocu") {
  fixer_taille(620, 460);
  fixer_centree(true);
  Panel1.fixer_alignement(Alignement::haut);
  Panel1.fixer_hauteur(190);
  Police gras;
  gras.gras = true;
  Panel1.fixer_police(gras);
  Police titre = gras;
  titre.taille = 14;
  titre.couleur = couleurs::bleu;
  Label0.fixer_police(titre);
  Police bleu = gras;
  bleu.couleur = couleurs::bleu;
  for (Etiquette* e : {&Label4, &Label5, &Label6}) e->fixer_police(bleu);
  // The labels stack downwards: Label0 at 8, the next at 38 because of its larger font, then every
  // 22 up to 126. y ends at 148, which places Label3 and BtnModifs under the stack inside the
  // 190-high panel.
  int y = 8;
  for (Etiquette* e : {&Label0, &Label1, &Label2, &Label4, &Label5, &Label6}) {
    e->fixer_position(12, y);
    Panel1.ajouter(*e);
    y += e == &Label0 ? 30 : 22;
  }
  Label3.fixer_position(12, y + 4);
  Panel1.ajouter(Label3);
  BtnModifs.fixer_limites(400, y, 200, 25);
  Panel1.ajouter(BtnModifs);
  BtnOk.fixer_limites(520, 8, 80, 25);
  BtnOk.fixer_defaut(true);
  Panel1.ajouter(BtnOk);
  Panel2.fixer_alignement(Alignement::bas);
  Panel2.fixer_hauteur(40);
  BtnNewVersion.fixer_limites(12, 8, 280, 25);
  BtnMAJversion.fixer_limites(320, 8, 280, 25);
  Panel2.ajouter(BtnNewVersion);
  Panel2.ajouter(BtnMAJversion);
  Memo1.fixer_alignement(Alignement::client);
  ajouter(Panel1);
  ajouter(Panel2);
  ajouter(Memo1);
  BtnOk.sur_clic = [this] { fixer_resultat_modal(RESULTAT_OK); };
  BtnNewVersion.sur_clic = [this] { fixer_resultat_modal(RESULTAT_NOUVELLE); };
  BtnMAJversion.sur_clic = [this] { BtnMAJversionClick(); };
  BtnModifs.sur_clic = [this] { BtnModifsClick(); };
}

void TFicheVersionDocu::traduire(const std::string& titre, const std::string& sous_titre,
                                 const std::string& version) {
  fixer_legende(texte("gestionVersion"));
  Label0.fixer_legende(titre);
  Label1.fixer_legende(sous_titre);
  Label2.fixer_legende(version);
  Label4.fixer_legende(texte("version0"));
  Label5.fixer_legende(texte("version1"));
  Label6.fixer_legende(texte("version2"));
  Label3.fixer_legende(texte("ModifDepuisVersion"));
  BtnModifs.fixer_legende(texte("ModifToutes"));
  BtnNewVersion.fixer_legende(texte("NumVersSuiv"));
  BtnMAJversion.fixer_legende(texte("MAJversion"));
  BtnOk.fixer_legende(texte_maj("ok"));
}

// Reads nom_log, date and toutes, so these must be set before the call; the memo's lines are
// replaced as a whole.
void TFicheVersionDocu::remplir() { Memo1.fixer_lignes(modifications_log(nom_log, date, toutes)); }

void TFicheVersionDocu::BtnModifsClick() {
  toutes = !toutes;
  // The label names the view now shown and the button the view a click would bring, so the two
  // captions always swap together.
  Label3.fixer_legende(texte_maj(toutes ? "ModifToutes" : "ModifDepuisVersion"));
  BtnModifs.fixer_legende(texte_maj(toutes ? "ModifDepuisVersion" : "ModifToutes"));
  remplir();
}

void TFicheVersionDocu::BtnMAJversionClick() {
  int n = numero;
  bool ok = false;
  lire_entier(texte("NumeroVersion"), n, ok);
  // Giving up the entry leaves the dialog open and numero unchanged, since n is only a copy.
  if (!ok) return;
  numero = n;
  fixer_resultat_modal(RESULTAT_NUMERO);
}

std::optional<int> demander_version_document(const std::string& titre,
                                             const std::string& sous_titre,
                                             const std::string& nom_log, const VersionDocument& v) {
  TFicheVersionDocu f;
  f.nom_log = nom_log;
  f.numero = v.numero;
  f.date = v.date;
  // Number 0 gets an empty text in place of a date.
  f.traduire(titre, sous_titre,
             message_entier_version("VersionNumero", v.numero) + " - " +
                 (v.numero == 0 ? std::string() : texte_date_version(v.date)));
  f.BtnOk.prendre_focus();
  f.remplir();
  const int r = f.montrer_modal();
  // numero still holds the value passed in here, because only the typed-number path changes it:
  // version 3 gives 4.
  if (r == RESULTAT_NOUVELLE) return f.numero + 1;
  if (r == RESULTAT_NUMERO) return f.numero;
  return std::nullopt;
}

}  // namespace valdore
