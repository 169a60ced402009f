<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>FrmMain</name>
    <message>
        <source>Diameter:</source>
        <translation>Durchmesser:</translation>
    </message>
    <message>
        <source>&amp;Generate</source>
        <translation>&amp;Erzeugen</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>&amp;Open...</source>
        <translation>&amp;Öffnen...</translation>
    </message>
    <message>
        <source>%1 is no longer there.  It has been taken off the recent files.</source>
        <translation>%1 gibt es nicht mehr.  Sie wurde aus den letzten Dateien genommen.</translation>
    </message>
</context>
<context>
    <name>Tooltips</name>
    <message>
        <source>End the program (Esc).</source>
        <translation>Beendet das Programm (Esc).</translation>
    </message>
</context>
<context>
    <name>Printing</name>
    <message>
        <source>The results could not be printed because no printer is available.</source>
        <translation>Die Ergebnisse konnten nicht gedruckt werden, weil kein Drucker da ist.</translation>
    </message>
</context>
</TS>
