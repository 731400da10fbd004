// The display models built from a document as it is shown: the pool range of a pools model,
// the titles copied only with the model's own titles, the type-only keys, the ".txt" name of
// the saved file, and the window's settings written back into the model in use.
#include "build_paths.h"
#include "documents/display_models.h"
#include "documents/screen_placement.h"
#include "sheet_fixture.h"
#include "support/stand_in_server.h"

namespace valdore {
namespace {

using essai::FeuillesEssai;

class ModelesAffichageEssai : public FeuillesEssai {
 protected:
  // The pools document of the round's three pools, opened in the engine.
  void ouvrir_poules() {
    std::vector<Alo*> t = tireurs(12);
    // Pool n takes four consecutive fencers: n = 1 gets indices 0 to 3, n = 2 gets 4 to 7, n = 3
    // gets 8 to 11, so the twelve are used exactly once.
    for (int n = 1; n <= 3; ++n)
      poule_de(n, std::vector<Alo*>(t.begin() + 4 * (n - 1), t.begin() + 4 * n));
    // The keys are mixed on purpose: the round, the grid and the title must not reach the saved
    // model unchanged, while the pools per page, the referee and the banner must.
    Alo* m = StrToAlo(
        "{[type poule] [classedebase tireur] [champs champs_poules] [tour 1] [nbPoulesPage 2] "
        "[arbitre vrai] "
        "[grille vrai] [banniereHaute \"haut.png\"] [titre1 \"Finale\"]}");
    put_prop(
        m, StrToAlo("(marge_gche nomprenom grille_feuille marge1 vic_match indice td rang marge2)"),
        StrToSym("champs_info_select"));
    // Three pools are listed, so 3 is the last one in the range cases.
    put_prop(m, StrToAlo("(1 2 3)"), StrToSym("les_entites_a_imp"));
    services_documents().document_new(garder(m));
  }
  Alo* construire() { return garder(construire_modele_type(moteur())); }
};

TEST_F(ModelesAffichageEssai, APoolsModelSavesItsRangeForAnyNumberOfPools) {
  ouvrir_poules();
  Alo* courant = moteur().modele;
  // Ranges as set and as read back from the built model: 1-2 stops before the last pool and stays
  // 1-2, while 1-3 and 2-3 reach it and both become 1-1000. The single pool 3-3 reads back as 0
  // and 0.
  struct Cas {
    int de, a, de_lu, a_lu;
  } cas[] = {{3, 3, 0, 0}, {2, 3, 1, 1000}, {1, 2, 1, 2}, {1, 3, 1, 1000}};
  for (const Cas& c : cas) {
    // put_prop takes the value before the key. Both ends are overwritten on each pass, so no case
    // inherits from the one before; 1-3 stays in force after the loop.
    put_prop(courant, IntToEnt(c.de), StrToSym("de"));
    put_prop(courant, IntToEnt(c.a), StrToSym("a"));
    Alo* n = construire();
    EXPECT_EQ(get_prop_entier(n, StrToSym("de")), c.de_lu) << c.de << "-" << c.a;
    EXPECT_EQ(get_prop_entier(n, StrToSym("a")), c.a_lu) << c.de << "-" << c.a;
    // The document's own round is 1, yet 100 is saved whatever the range.
    EXPECT_EQ(get_prop_entier(n, StrToSym("tour")), 100);
  }
  Alo* n = construire();
  EXPECT_EQ(get_prop(n, StrToSym("type")), StrToSym("poule"));
  EXPECT_EQ(get_prop_entier(n, StrToSym("nbPoulesPage")), 2);
  EXPECT_EQ(get_prop(n, StrToSym("arbitre")), sym_vrai());
  EXPECT_EQ(get_prop_texte(n, StrToSym("banniereHaute")), "haut.png");
  // A key of other types is not saved for a pools document; the shown fields and the page
  // format are the document's.
  EXPECT_EQ(get_prop(n, StrToSym("grille")), nullptr);
  EXPECT_EQ(longueur(get_prop(n, StrToSym("champs_info_select"))), 9);
  EXPECT_EQ(longueur(get_prop(n, StrToSym("champs_info_format"))), 12);
  // The titles go with the model only when it has its own.
  EXPECT_EQ(get_prop(n, StrToSym("titre1")), nullptr);
  put_prop(courant, sym_vrai(), StrToSym("titre_modele"));
  EXPECT_EQ(get_prop_texte(construire(), StrToSym("titre1")), "Finale");
  EXPECT_TRUE(modele_enregistrable(moteur()));
}

TEST_F(ModelesAffichageEssai, OnlyTheTypesWithABuilderAreSaved) {
  ouvrir_poules();
  // Only the type's name is changed below, with the pools document still open, so the real name is
  // kept to be put back at the end.
  const std::string type = moteur().typedoc;
  Alo* courant = moteur().modele;
  moteur().typedoc = "team_forms";
  EXPECT_EQ(construire_modele_type(moteur()), nullptr);
  EXPECT_FALSE(modele_enregistrable(moteur()));
  // A bracket is saved only with its range.
  moteur().typedoc = "tableau";
  // A null value clears the start of the range, so the refusal comes from the missing range and
  // not from the type.
  put_prop(courant, nullptr, StrToSym("de"));
  EXPECT_FALSE(modele_enregistrable(moteur()));
  put_prop(courant, IntToEnt(1), StrToSym("de"));
  put_prop(courant, IntToEnt(2), StrToSym("a"));
  EXPECT_TRUE(modele_enregistrable(moteur()));
  moteur().typedoc = type;
}

TEST_F(ModelesAffichageEssai, TheSavedFileNameEndsInTxt) {
  // The ending is compared without regard to case, so ".TXT" is kept. Another extension is added
  // to, not replaced, and a dot in a folder's name does not count as one.
  const std::pair<const char*, const char*> cas[] = {{"/x/gala", "/x/gala.txt"},
                                                     {"/x/gala.doc", "/x/gala.doc.txt"},
                                                     {"/x/gala.TXT", "/x/gala.TXT"},
                                                     {"/x.y/gala", "/x.y/gala.txt"}};
  for (const auto& [choisi, ecrit] : cas) EXPECT_EQ(chemin_modele_txt(choisi), ecrit);
}

TEST(EnvoiModele, AnHttpAddressWithoutPortGoesOverHttpsAndTheWebNameKeepsItsPlainCharacters) {
  // An explicit port keeps http, as with 8080. The colons inside an IPv6 address's brackets are
  // not a port: [::1]:81 stays as it is, [::1]/x goes to https.
  const std::pair<const char*, const char*> adresses[] = {
      {"http://models.example.org", "https://models.example.org"},
      {"HTTP://models.example.org/base", "https://models.example.org/base"},
      {"http://10.0.0.5:8080/base", "http://10.0.0.5:8080/base"},
      {"http://[::1]:81", "http://[::1]:81"},
      {"http://[::1]/x", "https://[::1]/x"},
      {"https://models.example.org:444", "https://models.example.org:444"},
  };
  for (const auto& [base, attendue] : adresses)
    EXPECT_EQ(adresse_envoi_modele(base), attendue) << base;
  EXPECT_EQ(nom_modele_web("my model!"), "mymodel");
  // \xE9 is a single Latin-1 byte, dropped like the space and "!" above; the underscore, digit and
  // hyphen stay.
  EXPECT_EQ(nom_modele_web("Fin\xE9_1-b"), "Fin_1-b");
}

TEST(EnvoiModele, ASessionHoldingALineEndIsNotSentAsAHeader) {
  const std::string donnees = std::string(VALDORE_TEST_DATA_DIR) + "/platform/data/";
  essai::ServeurEssai serveur(donnees + "http_stand_in.py", 2);
  ASSERT_TRUE(serveur.pret());
  // These options are shared, so they are changed only after the assertion that can leave the test
  // early, and reset at its end.
  options_envoi_modele().autorites = donnees + "http_stand_in_cert.pem";
  const std::string base = serveur.adresse_tls("localhost", "/model/insert");
  // The CR LF in the session would begin a second header line. The post must still succeed, with
  // neither the session nor the injected header in it.
  const ReponseHttp r = poster_modele_web(
      base, champs_envoi_modele("S", "nom1", "t", "{}", "iso-8859-1"), "abc\r\nX-Injecte: 1");
  EXPECT_TRUE(r.ok()) << r.erreur;
  EXPECT_EQ(r.corps, "true insert");
  const std::string requete =
      http_get(serveur.adresse_tls("localhost", "/last"), options_envoi_modele()).corps;
  EXPECT_EQ(requete.find("Authorization"), std::string::npos) << requete;
  EXPECT_EQ(requete.find("X-Injecte"), std::string::npos) << requete;
  EXPECT_NE(requete.find("System=S&Name=nom1&Title=t&Content=%7B%7D&encoding=iso-8859-1"),
            std::string::npos)
      << requete;
  options_envoi_modele() = OptionsHttp();
}

TEST(PlacementEcran, ThePercentagesAreHeldToTheirBoundsAndGiveTheRectangleRoundedUp) {
  struct Cas {
    const char* texte;
    // Third case: top 95 is lowered to 80, left -3 raised to 0, height 10 raised to 20, and the
    // absent width is 100. In the fourth, width 90 is cut to 70 because left already takes 30. An
    // unreadable height gives the minimum 20, not the default 100.
    int haut, gauche, hauteur, largeur;
  } cas[] = {{"", 0, 0, 100, 100},
             {"top=50,left=25,height=50,width=75", 50, 25, 50, 75},
             {"top=95 left=-3 height=10", 80, 0, 20, 100},
             {"left= 30 width=90 top=", 0, 30, 100, 70},
             {"height=x", 0, 0, 20, 100}};
  for (const Cas& c : cas) {
    const PourcentagesPlacement p = lire_pourcentages_placement(c.texte);
    EXPECT_EQ(p.haut, c.haut) << c.texte;
    EXPECT_EQ(p.gauche, c.gauche) << c.texte;
    EXPECT_EQ(p.hauteur, c.hauteur) << c.texte;
    EXPECT_EQ(p.largeur, c.largeur) << c.texte;
  }
  // A second monitor right of the first; heights and widths rounded up.
  const RectanglePlacement r = rectangle_placement({33, 10, 33, 50}, {0, 1920, 1080, 1366});
  // 33 % of 1080 is 356.4: the top is rounded down to 356, the height up to 357. Likewise 10 % of
  // 1366 is 136.6, giving 136 past the monitor's left edge at 1920.
  EXPECT_EQ(r.haut, 356);
  EXPECT_EQ(r.gauche, 1920 + 136);
  EXPECT_EQ(r.hauteur, 357);
  EXPECT_EQ(r.largeur, 683);
}

TEST_F(ModelesAffichageEssai, TheSettingsWrittenBackSayWhetherTheOrderChanged) {
  tireurs(10);
  services_documents().document_new(modele_liste(StrToSym("tireur")));
  MoteurDocument& m = moteur();
  Alo* courant = m.modele;
  // With the order cleared, the first write-back must report a change; the second finds the same
  // order already stored and reports none.
  put_prop(courant, nullptr, StrToSym("ordre_select"));
  EXPECT_TRUE(memoriser_modele_affichage(m));
  EXPECT_EQ(get_prop(courant, StrToSym("ordre_select")),
            get_prop(m.formats_classe, m.cle_ordre_select));
  EXPECT_FALSE(memoriser_modele_affichage(m));
  EXPECT_EQ(get_prop(courant, StrToSym("type")), StrToSym("list"));
  EXPECT_NE(get_prop(courant, StrToSym("champs_info_taille")), nullptr);
  // The order is changed in the engine's formats, where the write-back takes it from, not in the
  // model, so the two differ again.
  put_prop(m.formats_classe, StrToSym("ordre_club"), m.cle_ordre_select);
  EXPECT_TRUE(memoriser_modele_affichage(m));
}

}  // namespace
}  // namespace valdore
