// The null network services: nothing leaves the station, and the program-wide modification
// counter works in memory.
#include "services/network_services.h"

#include <gtest/gtest.h>

namespace valdore {
namespace {

std::string texte_de(Alo* v) {
  return v && v->genre() == Genre::chaine ? static_cast<Chaine*>(v)->texte : "?";
}

TEST(NetworkServices, NullServicesSendNothingAndAnswerSafely) {
  ServicesReseau& s = services_reseau();
  EXPECT_EQ(s.ouvrir_port_udp(), -1);
  EXPECT_EQ(s.premiere_ip_locale(), "127.0.0.1");
  EXPECT_EQ(s.competitions_annoncees(), nullptr);
  EXPECT_TRUE(s.init_classes_udp(false));
  s.envoyer_udp("127.0.0.1", 50100, "|VLD1|x");
  s.demander_competitions();
  EXPECT_EQ(s.entete_xml_rivirer("Resultats"), "");
}

TEST(NetworkServices, ModificationCounter) {
  ServicesReseau s;
  Alo* a = s.new_date_OED();
  Alo* b = s.new_date_OED();
  EXPECT_EQ(texte_de(a), "1");
  EXPECT_EQ(texte_de(b), "2");
  EXPECT_EQ(a->compte, 0);

  // A stamp read from a file or another station raises the counter, never lowers it.
  Chaine haut("41");
  s.maj_compteur_OED(&haut, "tireur");
  Alo* c = s.new_date_OED();
  EXPECT_EQ(texte_de(c), "42");
  Chaine bas("7");
  s.maj_compteur_OED(&bas, "tireur");
  s.maj_compteur_OED(nullptr, "tireur");
  Alo* d = s.new_date_OED();
  EXPECT_EQ(texte_de(d), "43");

  s.raz_date_OED();
  Alo* e = s.new_date_OED();
  EXPECT_EQ(texte_de(e), "1");

  // The stamp of an object, 0 when it has none.
  Alo* objet = new Objet();
  EXPECT_EQ(s.date_OED_de(objet), 0);
  put_prop(objet, d, StrToSym("date_OED"));
  EXPECT_EQ(s.date_OED_de(objet), 43);
  EXPECT_EQ(s.date_OED_de(nullptr), 0);
  liberer(objet);  // frees d with it
  for (Alo* v : {a, b, c, e}) liberer(v);
}

TEST(NetworkServices, InstallingAndRemovingAnImplementation) {
  struct Enregistreur : ServicesReseau {
    std::vector<std::string> envoyes;
    void envoyer_udp(const std::string& adresse, int port, const std::string& texte) override {
      envoyes.push_back(adresse + ":" + std::to_string(port) + " " + texte);
    }
  } r;
  installer_services_reseau(&r);
  services_reseau().envoyer_udp("10.0.0.2", 50101, "hello");
  EXPECT_EQ(r.envoyes, (std::vector<std::string>{"10.0.0.2:50101 hello"}));
  installer_services_reseau(nullptr);
  services_reseau().envoyer_udp("10.0.0.2", 50101, "lost");
  EXPECT_EQ(r.envoyes.size(), 1u);
}

}  // namespace
}  // namespace valdore
