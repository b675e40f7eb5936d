# Writes the expected homepage pages by the page table, independently of the program's code.
import sys
out = sys.argv[1]
kat = [
 ("Dampf-Dieselloks","modellbahnmodelledampf-dieselloks.html","modellbahn/modelledampfdiesel/","Dampf-Diesel Loks"),
 ("E-Loks","modellbahnmodelleeloks.html","modellbahn/modelleeloks/","E Loks"),
 ("Güterwagen","modellbahnmodelleguter.html","modellbahn/modelleguter/","Güterwagen"),
 ("Personenwagen","modellbahnmodellepersonen.html","modellbahn/modellepersonen/","Personenwagen"),
 ("Kesselwagen","modellbahnmodellekessel.html","modellbahn/modellekesselwagen/","Kesselwagen"),
 ("Special","modellbahnmodellespecial.html","modellbahn/modellespecial/","Specialwagen"),
 ("K.Bay.St.B","modellbahnmodellekbay.html","modellbahn/modellekbay/","K.Bay.St.B"),
 ("Bierwagen","modellbahnmodellebierwagen.html","modellbahn/modellebierwagen/","Kühlwagen(Bier) mit Brhs "),
 ("Minitrixclub","modellbahnmodelleclub.html","modellbahn/modelleminitrixclub/","Minitrix Club Modelle"),
 ("Spielwarenmesse","modellbahnmodellespielwarenmesse.html","modellbahn/modellespielwarenmesse/","Spielwarenmesse-Modelle"),
 ("Sammlungsstücke","modellbahnmodellesammlung.html","modellbahn/modellesammlung/","Sammler Modelle"),
 ("Suche","suche.html","modellbahn/modellesuche/","Suche Modelle"),
]
S = lambda n: " " * n
def navi(k):
    if k in (0, 1): e = S(13) + "\t" + S(2)
    elif k in (2, 3, 4): e = S(12) + "\t\t"
    elif 5 <= k <= 9: e = S(16)
    else: e = S(15)
    return e + '<p><li><a href="' + kat[k][1] + '">' + kat[k][3] + '</a></li>' + (S(2) if k in (2, 4) else S(1))

def kopf(sel):
    z = ['<!-- Torvek-Modellbahn erstellt aus Kalvatron -->',
         '<link rel="stylesheet" media="screen,projection" title="Standardstylesheet" href="../css/meinesammlung.css" type="text/css" />',
         '<style>', '</style>', '<body>', '<div class="bg">', '<div id="container">',
         S(2) + '<div id="header">   </div> <!-- header-->', S(2) + '<div id="navi">',
         S(4) + '<div id="navinews">  <p>',
         S(7) + '<a href="../software.html"><img src="../img/kalvatronlogo.gif" height="34" width="94" />  modellbahnsteuerung und Intellibox <p>',
         "\t" + S(6) + '<p><li><a href="../modelbahn.html">Modelbahn</a></li> ',
         S(4) + '</div> <!-- navinews-->', S(4) + '<div id="navilinks">', S(8) + '<ul id="navigation">']
    z += [navi(k) for k in range(12) if k != sel]
    z += ["\t</ul>", S(4) + '</div> <!-- navilinks-->', S(4) + '<div id="naviinfo">',
          S(7) + '<p> <a href="../linksmodellbahn.html">Links</a></p>',
          S(7) + '<p> <a href="../kontakt.html">kontakt</a></p>',
          S(4) + '</div> <!-- naviinfo-->', S(2) + '</div> <!-- navi-->', S(2) + '<div id="scroll">',
          S(4) + '<div id="content">']
    return z
def fuss():
    return [S(4) + '</div> <!-- content-->', S(2) + '</div> <!-- scroll-->', '</div> <!-- container-->', '</body>', '', '']

def tabelle(h):
    return [S(7) + '<table border="1" cellspacing="4" cellpadding="3">',
            S(7) + '<caption align="top"><b><u><FONT SIZE=5>' + h[0] + '</FONT>' + h[1:] + '<u/></b></caption>']
def zeile(sub, bild, info, links, suche=None):
    z = [S(9) + '<tr>',
         S(11) + '<td height="35" ><a href="' + '../org/' + sub + bild + '" target="main">',
         S(14) + '<img src="' + '../img/' + sub + bild + '"></a></td> ',
         S(11) + '<td height="35" ><FONT SIZE=5>' + info[0] + '</FONT>' + info[1:] + '</td>',
         S(11) + '<td height="35" >']
    for href, ende, icon, titel in links:
        z.append(S(15) + '<a href="' + href + '"' + ende)
        z.append(S(18) + '<img src="../org/modellbahn/' + icon + '"   title="' + titel + '"></a>')
    if suche:
        z.append(S(11) + '<td height="35" >')
        for href, icon, titel in suche:
            z.append(S(15) + '<a href="' + href + '" target="main">')
            z.append(S(18) + '<img src="../org/modellbahn/' + icon + '"  height="20" width="50" title="' + titel + '"></a>')
    z.append(S(9) + '</tr>')
    return z

A = ' target="main">'; B = ' target="main" >'
sub = kat[1][2]
z = kopf(1)
z += tabelle("X") + zeile(sub, "e94.jpg", "Krokodil", [("https://www.anders.de/e94", A, "andere.jpg", "in andere anzeigen")])
z += [S(7) + '</table>'] + tabelle("Y") + zeile(sub, "Kein", "Rheingold",
      [("https://www.dbc.de/e10", B, "dbc.gif", "in C anzeigen"), ("http://www.dbc.de/e10", B, "dbc.gif", "in C anzeigen")])
z += [S(7) + '</table>'] + tabelle("X") + zeile(sub, "br103.jpg", "Intercity",
      [("https://dba.de/br103", A, "dba.gif", "in A anzeigen"), ("https://www.dbb.de/x?id=1", B, "dbb.gif", "in B anzeigen")])
z += [S(7) + '</table>'] + tabelle("Kein") + zeile(sub, "e50.jpg", "Kein", [("https://www.dbd.info/e50", B, "dbd.gif", "in D anzeigen")])
z += [S(7) + '</table>'] + fuss()
open(out + "/Seite_E-Loks.html", "wb").write(("\r\n".join(z) + "\r\n").encode("cp1252"))

sub = kat[11][2]
def such(enc):
    return [("https://www.auktion.example/sch/i.html?_nkw=" + enc + "&amp;_sacat=0", "auktion.gif", "bei Auktion suchen"),
            ("https://www.suche.example/search?q=" + enc + "&amp;oq=" + enc + "&amp;ie=UTF-8", "suche.gif", "im Netz suchen")]
z = kopf(11)
z += tabelle("Fleischmann") + zeile(sub, "br01.jpg", "Dampflok", [], such("BR%2001"))
z += zeile(sub, "Kein", "Rangierlok", [], such("K%C3%B6f%20II"))
z += [S(7) + '</table>'] + fuss()
open(out + "/Seite_Suche.html", "wb").write(("\r\n".join(z) + "\r\n").encode("cp1252"))
