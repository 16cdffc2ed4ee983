"""The journeys: what a user does with Lirvan, and what must be on screen and on disk after.

Each journey starts the real executable from a fresh program folder on its own desktop,
seeded with the files an earlier journey leaves, so each one runs alone. Buttons are
clicked with the mouse at their layout places; text is typed on the keyboard.
"""

import datetime
import os

from desktop import JourneyFailure, wait_for
from session import expect, expect_bytes, journey

ACCOUNT = "Courant"
ACCOUNT_FILE = ACCOUNT + ".ccp"
BIN_FILE = ACCOUNT + ".cob"
LABELS_FILE = ACCOUNT + ".txt"

PICKER = "  Selectionner votre compte"
CREATION = " Création d'un Compte"
BALANCE = "  Solde Départ"
ACCOUNT_WINDOW = "  Compte :    " + ACCOUNT  # the bin window has the same caption

# Labels written when an account is first shown: Windows-1252, CR LF.
PRESET_LABELS = (b"Ch\xe9que\r\nR\xe9trait Cr\xe9dit Agricole\r\nR\xe9trait La Poste\r\n"
                 b"E.Leclerc\r\nIntermarch\xe9\r\nEssence\r\n")

# The account after the first journey: starting line, then one line per transaction
# (date, label, amount, then the debit, reconciled and checked flags), 0x01 between fields.
AFTER_FIRST_ENTRIES = (b"2\r\n"
                       b"20240301\x011234.56\r\n"
                       b"20240305\x01Intermarch\xe9\x0112.5\x01100\r\n"
                       b"20240310\x01Salaire\x012000\x01000\r\n")
EMPTY_BIN = b"0\r\n"

# After the second journey: the debit modified to 15.75 and deleted, the credit ticked
# (both marks). Its bin line: deletion day, label, amount, date, debit flag.
AFTER_SECOND_ACCOUNT = (b"1\r\n"
                        b"20240301\x011234.56\r\n"
                        b"20240310\x01Salaire\x012000\x01011\r\n")


def bin_after_second(deleted_on):
    return b"1\r\n" + deleted_on + b"\x01Intermarch\xe9\x0115.75\x0120240305\x011\r\n"


def expect_one_of(what, found, candidates):
    if found not in candidates:
        expect_bytes(what, found, candidates[-1])


def today_numbers():
    return {datetime.date.today().strftime("%Y%m%d").encode()}


# ---- steps a user takes, shared by the journeys ------------------------------------------

def open_picker(s):
    s.start()
    return s.window(PICKER, "Tformutilisateur")


def open_account(s):
    """From the picker, the account listed first (the only one here)."""
    picker = open_picker(s)
    wait_for(f"the picker to list {ACCOUNT}", lambda: picker.items("ListBoxCompte") == [ACCOUNT])
    picker.click("BtmOuvrirCompte")
    account = s.window(ACCOUNT_WINDOW, "Tformcompte")
    s.gone(picker)
    return account


def close(window):
    """Alt+F4, the window manager's close request, as a user closes a window."""
    wait_for(f"{window} to take the keyboard", window.active)
    window.session.desktop.key("alt+F4")


def click_row(window, grid, row):
    r = window.layout.place(grid)
    window.click_at(r.left + 40, r.top + 24 * row + 12)


def click_mark(window, marks, row):
    r = window.layout.place(marks)
    window.click_at(r.left + r.width // 2, r.top + 24 * row + 12)


def type_into(window, control, text, shown=None):
    """Clicks into a text field, replaces what it holds with `text`, and waits until the
    field shows `shown` (by default the text itself)."""
    shown = text if shown is None else shown
    window.click(control)
    window.session.desktop.key("ctrl+a")
    window.session.desktop.type(text)
    wait_for(f"{control} of {window} to show {shown!r}",
             lambda: window.text(control) == shown)


def set_date(window, control, day, month, year):
    """Types a date into a date picker: a double click selects its day, and each section
    moves on to the next once its digits are typed."""
    window.double_click(control, dx=6)
    window.session.desktop.type(f"{day:02d}{month:02d}{year}")
    shown = f"{day:02d}/{month:02d}/{year}"
    wait_for(f"{control} of {window} to show {shown}", lambda: window.text(control) == shown)


def add_transaction(w, debit, date, amount, label, with_enter):
    w.click("RadioButtonDebit" if debit else "RadioButtonCredit", dx=6)
    set_date(w, "DateTimePicker", *date)
    type_into(w, "EditMontant", amount)
    typed, shown = label if isinstance(label, tuple) else (label, label)
    type_into(w, "ComboBoxLibelle", typed, shown)
    wait_for('"Ajout" to be enabled', lambda: w.enabled("BtmAjout"))
    count_before = w.text("LabelResteCocher")
    if with_enter:
        w.session.desktop.key("Return")
    else:
        w.click("BtmAjout")
    how = "Enter in the label field" if with_enter else 'a click on "Ajout"'
    wait_for(f"{how} to add the transaction (the amount field emptied, the count to tick "
             f"moved on from {count_before!r})",
             lambda: w.text("EditMontant") == "" and w.text("LabelResteCocher") != count_before)


# ---- the journeys ------------------------------------------------------------------------

@journey(timeout=30)
def create_account_and_add_entries(s):
    """A new account from the picker, its starting balance and date, a debit added with
    "Ajout" and a credit with Enter, then "Liste Compte": the files written."""
    picker = open_picker(s)
    picker.click("BtmCreerCompte")
    creation = s.window(CREATION, "Tformcreationcompte")
    type_into(creation, "EditNomCompte", ACCOUNT)
    creation.click("BtmCreation")
    s.gone(creation)
    s.expect_file(ACCOUNT_FILE, b"0")
    wait_for(f"the picker to list {ACCOUNT}", lambda: picker.items("ListBoxCompte") == [ACCOUNT])

    picker.click("BtmOuvrirCompte")
    balance = s.window(BALANCE, "Tformsolde")
    type_into(balance, "EditSolde", "1234,56")
    set_date(balance, "DateTimePickerSolde", 1, 3, 2024)
    balance.click("BtmOK")
    account = s.window(ACCOUNT_WINDOW, "Tformcompte")
    s.gone(picker)
    s.expect_file(LABELS_FILE, PRESET_LABELS)
    expect("the real balance", account.text("LabelSoldeReel"), "Solde Réel :  1234,56 €")

    # The label box completes a typed beginning from its list.
    add_transaction(account, True, (5, 3, 2024), "12,5", ("Inter", "Intermarché"),
                    with_enter=False)
    add_transaction(account, False, (10, 3, 2024), "2000", "Salaire", with_enter=True)
    expect("the second row", account.grid_row("StringGridCompte", 1),
           ["10\\03\\2024", "Salaire", "", "2000", "3222,06"])

    account.click("BtmListCompte")
    s.gone(account)
    picker = s.window(PICKER, "Tformutilisateur")
    s.expect_file(ACCOUNT_FILE, AFTER_FIRST_ENTRIES)
    s.expect_file(BIN_FILE, EMPTY_BIN)
    close(picker)
    s.ended("closing the picker")


@journey(timeout=30)
def modify_mark_delete_and_close(s):
    """Reopened: a transaction modified, both marks of another ticked, the first deleted
    into the bin, the window closed: the account and the bin as saved on closing."""
    s.program.write(ACCOUNT_FILE, AFTER_FIRST_ENTRIES)
    s.program.write(BIN_FILE, EMPTY_BIN)
    s.program.write(LABELS_FILE, PRESET_LABELS)
    days = today_numbers()
    account = open_account(s)

    click_row(account, "StringGridCompte", 0)
    account.click("BtmModifier")
    wait_for("the transaction in the input fields",
             lambda: account.text("EditMontant") == "12,5"
             and account.text("ComboBoxLibelle") == "Intermarché")
    type_into(account, "EditMontant", "15,75")
    account.click("BtmModifOk")  # "Ok" covers "Ajout" in modify mode
    wait_for("the modified row",
             lambda: account.grid_row("StringGridCompte", 0)[:3]
             == ["05\\03\\2024", "Intermarché", "15,75"])

    click_mark(account, "CheckListBoxEtat", 1)
    click_mark(account, "CheckListBoxEtatVerif", 1)
    wait_for("both marks of the second row",
             lambda: account.marks("CheckListBoxEtat")[:2] == [False, True]
             and account.marks("CheckListBoxEtatVerif")[:2] == [False, True])
    expect("the count to tick", account.text("LabelResteCocher"), "Reste à cocher : 1")
    expect("the real balance", account.text("LabelSoldeReel"), "Solde Réel :  3234,56 €")

    click_row(account, "StringGridCompte", 0)
    account.click("BtmSupprimer")
    s.box("Demande de suppression", "Voulez-vous supprimer cette transaction ?").answer_default()
    wait_for("the deleted row to leave the grid",
             lambda: account.grid_row("StringGridCompte", 0)[1] == "Salaire")
    expect("the count to tick", account.text("LabelResteCocher"), "Reste à cocher : 0")

    close(account)
    s.ended("closing the account window")
    s.expect_file(ACCOUNT_FILE, AFTER_SECOND_ACCOUNT)
    days |= today_numbers()  # a journey run across midnight
    found = s.program.read(BIN_FILE)
    expect_one_of(BIN_FILE, found, [bin_after_second(d) for d in sorted(days)])


@journey(timeout=30)
def open_and_start_an_account_with_the_keyboard(s):
    """A new account opened from the picker with Tab to "Ouvrir" and Return, its starting
    balance given with the keyboard alone (the balance, Tab, Tab, Space), then closed:
    the account file holds the balance on today's date."""
    s.program.write(ACCOUNT_FILE, b"0")
    days = today_numbers()
    picker = open_picker(s)
    wait_for(f"the picker to list {ACCOUNT}", lambda: picker.items("ListBoxCompte") == [ACCOUNT])
    s.desktop.key("Tab", "Return")

    balance = s.window(BALANCE, "Tformsolde")
    s.desktop.key("ctrl+a")
    s.desktop.type("1234,56")
    wait_for("the balance typed", lambda: balance.text("EditSolde") == "1234,56")
    s.desktop.key("Tab", "Tab", "space")
    account = s.window(ACCOUNT_WINDOW, "Tformcompte")
    s.gone(balance)
    expect("the real balance", account.text("LabelSoldeReel"), "Solde Réel :  1234,56 €")

    close(account)
    s.ended("closing the account window")
    days |= today_numbers()  # a journey run across midnight
    expect_one_of(ACCOUNT_FILE, s.program.read(ACCOUNT_FILE),
                  [b"0\r\n" + d + b"\x011234.56\r\n" for d in sorted(days)])


# A bin of two entries, the latest deletion first.
TWO_IN_BIN = (b"2\r\n"
              b"20240320\x01Intermarch\xe9\x0115.75\x0120240305\x011\r\n"
              b"20240318\x01Essence\x0140\x0120240308\x011\r\n")
AFTER_RESTORE = (b"2\r\n"
                 b"20240301\x011234.56\r\n"
                 b"20240305\x01Intermarch\xe9\x0115.75\x01100\r\n"
                 b"20240310\x01Salaire\x012000\x01011\r\n")


@journey(timeout=30)
def restore_from_bin_and_empty_it(s):
    """The bin window: an entry restored into the account, then the bin emptied; the
    account window back on closing the bin, then "Liste Compte": both files."""
    s.program.write(ACCOUNT_FILE, AFTER_SECOND_ACCOUNT)
    s.program.write(BIN_FILE, TWO_IN_BIN)
    s.program.write(LABELS_FILE, PRESET_LABELS)
    account = open_account(s)

    account.click("BtmCorbeille")
    s.gone(account)
    bin_window = s.window(ACCOUNT_WINDOW, "Tcorbeille")
    expect("the bin's first row", bin_window.grid_row("StringGridCorbeille", 0),
           ["20\\03\\2024", "Intermarché", "15,75", "Débit", "05\\03\\2024"])

    click_row(bin_window, "StringGridCorbeille", 0)
    bin_window.click("btmRestaurer")
    s.box("Demande de restauration", "Voulez vous restaurer cette transaction ?").answer_default()
    wait_for("the restored entry to leave the bin",
             lambda: bin_window.grid_row("StringGridCorbeille", 0)[1] == "Essence")

    bin_window.click("BtmVider")
    s.box("Vider Corbeille", "Voulez vous vider la corbeille ?").answer_default()
    wait_for("the bin to be empty",
             lambda: bin_window.grid_row("StringGridCorbeille", 0) == [""] * 5)

    close(bin_window)
    account = s.window(ACCOUNT_WINDOW, "Tformcompte")
    expect("the restored row", account.grid_row("StringGridCompte", 0),
           ["05\\03\\2024", "Intermarché", "15,75", "", "1218,81"])
    expect("the count to tick", account.text("LabelResteCocher"), "Reste à cocher : 1")

    account.click("BtmListCompte")
    picker = s.window(PICKER, "Tformutilisateur")
    s.expect_file(ACCOUNT_FILE, AFTER_RESTORE)
    s.expect_file(BIN_FILE, EMPTY_BIN)
    close(picker)
    s.ended("closing the picker")


# The editor registered for text files: it notes that it was started on the labels file,
# waits until the journey has looked at the screen, then appends a label as a Linux
# editor would (LF line end) and ends.
EDITOR = """#!/bin/sh
printf '%s\\n' "$1" > "{folder}/editor-started"
i=0
while [ ! -e "{folder}/editor-release" ] && [ $i -lt 200 ]; do sleep 0.05; i=$((i+1)); done
printf 'Boulangerie\\n' >> "$1"
"""


def register_editor(s):
    d = s.desktop
    script = os.path.join(d.root, "editor.sh")
    with open(script, "w") as f:
        f.write(EDITOR.format(folder=d.root))
    os.chmod(script, 0o755)
    with open(os.path.join(d.xdg_data, "applications", "lirvan-e2e-editor.desktop"), "w") as f:
        f.write("[Desktop Entry]\nType=Application\nName=Journey editor\n"
                f"Exec={script} %f\nMimeType=text/plain;\nTerminal=false\n")
    with open(os.path.join(d.xdg_config, "mimeapps.list"), "w") as f:
        f.write("[Default Applications]\ntext/plain=lirvan-e2e-editor.desktop\n")
    return os.path.join(d.root, "editor-started"), os.path.join(d.root, "editor-release")


@journey(timeout=30)
def add_label_with_the_editor(s):
    """"Ajout Libellé" opens the labels file in the registered editor: the account window
    hides while it runs, comes back when it ends, and the label box offers the new label."""
    s.program.write(ACCOUNT_FILE, AFTER_FIRST_ENTRIES)
    s.program.write(BIN_FILE, EMPTY_BIN)
    started, release = register_editor(s)
    account = open_account(s)
    expect("the labels at first", account.items("ComboBoxLibelle"),
           ["Chéque", "Rétrait Crédit Agricole", "Rétrait La Poste", "E.Leclerc",
            "Intermarché", "Essence"])

    expect("the windows on screen", s.shown_windows(), [ACCOUNT_WINDOW])
    account.click("BtmAjoutLibelle")
    wait_for("the editor to start", lambda: os.path.exists(started))
    with open(started) as f:
        edited = f.read().strip()
    expect("the file given to the editor", edited, s.program.path(LABELS_FILE))
    wait_for("no window of the program on screen while the editor runs",
             lambda: s.shown_windows() == [])
    with open(release, "w"):
        pass

    account = s.window(ACCOUNT_WINDOW, "Tformcompte")
    s.expect_file(LABELS_FILE, PRESET_LABELS + b"Boulangerie\n")
    wait_for("the label box to offer the new label",
             lambda: account.items("ComboBoxLibelle")[-1:] == ["Boulangerie"])

    # Chosen from the opened list, then added with Enter.
    set_date(account, "DateTimePicker", 12, 3, 2024)
    type_into(account, "EditMontant", "3,2")
    combo = account.layout.place("ComboBoxLibelle")
    account.click_at(combo.left + combo.width - 8, combo.top + combo.height // 2)
    s.desktop.key("End", "Return")
    wait_for("the chosen label", lambda: account.text("ComboBoxLibelle") == "Boulangerie")
    s.desktop.key("Return")
    wait_for("the transaction to be added",
             lambda: account.text("LabelResteCocher") == "Reste à cocher : 3")

    account.click("BtmListCompte")
    s.window(PICKER, "Tformutilisateur")
    s.expect_file(ACCOUNT_FILE, b"3\r\n"
                  b"20240301\x011234.56\r\n"
                  b"20240305\x01Intermarch\xe9\x0112.5\x01100\r\n"
                  b"20240310\x01Salaire\x012000\x01000\r\n"
                  b"20240312\x01Boulangerie\x013.2\x01100\r\n")


# ---- printing ----------------------------------------------------------------------------

PRINT_OPTIONS = " Demande d'Impression"

# The program registered for HTML files: it notes each file it is given, with a copy of
# the file as it was then, and ends.
BROWSER = """#!/bin/sh
n=$(ls "{folder}" | grep -c '^browser-started-')
cp "$1" "{folder}/browser-copy-$n.html"
printf '%s\\n' "$1" > "{folder}/browser-started-$n"
"""


def register_browser(s):
    d = s.desktop
    script = os.path.join(d.root, "browser.sh")
    with open(script, "w") as f:
        f.write(BROWSER.format(folder=d.root))
    os.chmod(script, 0o755)
    with open(os.path.join(d.xdg_data, "applications", "lirvan-e2e-browser.desktop"), "w") as f:
        f.write("[Desktop Entry]\nType=Application\nName=Journey browser\n"
                f"Exec={script} %f\nMimeType=text/html;\nTerminal=false\n")
    with open(os.path.join(d.xdg_config, "mimeapps.list"), "w") as f:
        f.write("[Default Applications]\ntext/html=lirvan-e2e-browser.desktop\n")


def radio_checked(window, name):
    """Whether a radio button is selected. One without a caption shows only its indicator
    to the accessibility tree: it is found inside its layout place."""
    from desktop import JourneyFailure
    a11y = window.session.a11y
    r = window.layout.place(name)
    top = window._acc()
    t = top.get_extents(a11y.Atspi.CoordType.SCREEN)
    for c in a11y.descendants(top):
        if c.get_role_name() != "radio button":
            continue
        e = c.get_extents(a11y.Atspi.CoordType.SCREEN)
        if r.left <= e.x - t.x < r.left + r.width and r.top <= e.y - t.y < r.top + r.height:
            return a11y.checked(c)
    raise JourneyFailure(f"{window}: no radio button {name} in {r}")


def print_statement(s, account, choose, count):
    """"Imprimer" in the account window, the options chosen in the dialog, "Imprimer"
    there: the statement handed to the browser (its `count`-th start), as it got it."""
    account.click("BtmImprimer")
    dialog = s.window(PRINT_OPTIONS, "Tformimpression")
    choose(dialog)
    wait_for('"Imprimer" of the dialog to be enabled', lambda: dialog.enabled("BtmImprimer"))
    dialog.click("BtmImprimer")
    s.gone(dialog)
    root = s.desktop.root
    started = os.path.join(root, f"browser-started-{count - 1}")
    wait_for(f"the browser to start (time {count})", lambda: os.path.exists(started))
    with open(started) as f:
        expect("the file given to the browser", f.read().strip(), s.program.path("compte.html"))
    with open(os.path.join(root, f"browser-copy-{count - 1}.html"), "rb") as f:
        return f.read()


def expect_statement(what, statement, period, rows):
    """The statement's opening lines, its period and the dates and labels of its rows."""
    lines = statement.split(b"\r\n")
    expect(f"{what}: the first lines", lines[:3],
           [b"<HTML>", b"<BODY>", b"<TABLE WIDTH=100% BORDER=0 >"])
    expect(f"{what}: the account's name", b"          <P ALIGN=RIGHT><FONT COLOR=\"#0000ff\">"
           b"<FONT SIZE=5><B>Courant</B></FONT></FONT></P>" in lines, True)
    expect(f"{what}: the period", [l for l in lines if l.startswith(b"<P><FONT SIZE=4>Du ")],
           [b"<P><FONT SIZE=4>Du <B>%s</B> au <B>%s</B></FONT></P>" % period])
    dates = [l for l in lines if len(l) == 14 and l[2:3] == b"\\" and l.endswith(b"<br>")]
    expect(f"{what}: the dates", dates, [d + b"<br>" for d, _ in rows])
    for _, label in rows:
        expect(f"{what}: the label {label!r}", label + b"<br>" in lines, True)


@journey(timeout=45)
def print_each_option(s):
    """"Imprimer" three times: all transactions, the month of March 2024 chosen from the
    month list with the year typed, then the days from 6 to 10 March 2024. Each time
    "compte.html" is written in the program's folder and the browser is started on it."""
    s.program.write(ACCOUNT_FILE, AFTER_FIRST_ENTRIES)
    s.program.write(BIN_FILE, EMPTY_BIN)
    s.program.write(LABELS_FILE, PRESET_LABELS)
    register_browser(s)
    account = open_account(s)
    both = [(b"05\\03\\2024", b"Intermarch\xe9"), (b"10\\03\\2024", b"Salaire")]

    def everything(dialog):
        wait_for("all transactions selected", lambda: radio_checked(dialog, "RBToutes"))
        expect("the month row enabled", dialog.enabled("ComboBoxMois"), False)

    statement = print_statement(s, account, everything, 1)
    expect_statement("all transactions", statement, (b"1 Mars 2024", b"10 Mars 2024"), both)
    account = s.window(ACCOUNT_WINDOW, "Tformcompte")

    def march(dialog):
        dialog.click("RBMois")
        wait_for("the month row enabled", lambda: dialog.enabled("ComboBoxMois"))
        combo = dialog.layout.place("ComboBoxMois")
        dialog.click_at(combo.left + combo.width - 8, combo.top + combo.height // 2)
        s.desktop.key("Home", "Down", "Down", "Return")
        wait_for("March chosen", lambda: dialog.text("ComboBoxMois") == "Mars")
        type_into(dialog, "CSpinEditMois", "2024")

    statement = print_statement(s, account, march, 2)
    expect_statement("March 2024", statement, (b"1 Mars 2024", b"31 Mars 2024"), both)
    account = s.window(ACCOUNT_WINDOW, "Tformcompte")

    def days(dialog):
        expect("the month option kept", radio_checked(dialog, "RBMois"), True)
        dialog.click("RBDuAu", dx=8)
        wait_for("the range row enabled", lambda: dialog.enabled("DateTimePickerDu"))
        set_date(dialog, "DateTimePickerDu", 6, 3, 2024)
        set_date(dialog, "DateTimePickerAu", 10, 3, 2024)

    statement = print_statement(s, account, days, 3)
    expect_statement("6 to 10 March 2024", statement, (b"6 Mars 2024", b"10 Mars 2024"),
                     both[1:])
    s.window(ACCOUNT_WINDOW, "Tformcompte")
    expect("the statement left in the program's folder", s.program.read("compte.html"),
           statement)


# ---- the About box -----------------------------------------------------------------------

ABOUT = "A Propos . . ."
ABOUT_TEXTS = {"LabelLogiciel": " Lirvan ",
               "LabelNom": "Les auteurs de Lirvan - Lirvan 2026",
               "LabelVersion": "Version :   1.0"}


def read_png(path):
    """The pixels of a screenshot as desktop.screenshot writes it (RGB, no row filters):
    a function (x, y) -> (r, g, b)."""
    import struct
    import zlib
    with open(path, "rb") as f:
        data = f.read()
    width, height = struct.unpack(">II", data[16:24])
    at, raw = 8, b""
    while at < len(data):
        size, kind = struct.unpack(">I4s", data[at:at + 8])
        if kind == b"IDAT":
            raw += data[at + 8:at + 8 + size]
        at += 12 + size
    rows = zlib.decompress(raw)
    stride = 1 + 3 * width

    def pixel(x, y):
        i = y * stride + 1 + 3 * x
        return tuple(rows[i:i + 3])
    return pixel


def place_on_screen(window):
    out = window.session.desktop.xdotool("getwindowgeometry", "--shell", window.wid)
    values = dict(line.split("=", 1) for line in out.split() if "=" in line)
    return int(values["X"]), int(values["Y"])


def silver(p):
    return min(p) > 150 and max(p) - min(p) < 30


def look_at_about_box(s, box, shot):
    """The picture, the three silver texts and the button, each shown whole in the box."""
    a11y = s.a11y
    bx, by = place_on_screen(box)
    w, h = box.layout.client_width, box.layout.client_height

    def probe():
        pixel = read_png(s.desktop.screenshot(shot))
        # The picture: its coin's light middle bar, the dark band behind the texts.
        bar, band = pixel(bx + 60, by + 60), pixel(bx + 200, by + 100)
        return pixel if bar[0] > 180 and bar[1] > 150 and max(band) < 90 else None
    pixel = wait_for("the About box's picture on screen", probe)

    for name, text in ABOUT_TEXTS.items():
        expect(f"the text of {name}", box.text(name), text)
        e = box.control(name).get_extents(a11y.Atspi.CoordType.SCREEN)
        if e.x < bx or e.y < by or e.x + e.width > bx + w or e.y + e.height > by + h:
            raise JourneyFailure(f"{name} runs out of the box: {e.x - bx},{e.y - by} "
                                 f"{e.width}x{e.height}")
        lit = [x for y in range(e.y, e.y + e.height) for x in range(e.x, e.x + e.width)
               if silver(pixel(x, y))]
        if len(lit) < 10:
            raise JourneyFailure(f"{name}: no silver text drawn (screenshot: {shot})")
        # The last glyph ends before the label's own right edge: nothing cut off.
        if max(lit) >= e.x + e.width - 1:
            raise JourneyFailure(f"{name}: its text reaches the label's edge (screenshot: {shot})")

    button = box.control("ButtonOK")
    expect("the button's text", button.get_name(), "OK")
    r = box.layout.place("ButtonOK")
    face = pixel(bx + r.left + 4, by + r.top + r.height // 2)
    if min(face) < 180:
        raise JourneyFailure(f"the OK button is not drawn (its face is {face}; screenshot: {shot})")
    dark = [x for x in range(r.left, r.left + r.width)
            for y in range(r.top, r.top + r.height) if max(pixel(bx + x, by + y)) < 100]
    if not dark:
        raise JourneyFailure(f"the OK button shows no text (screenshot: {shot})")
    return bx, by


@journey(timeout=30)
def about_box(s):
    """The account window's icon opens the About box: its picture, the program's name,
    credits and version and an "OK" button, shown whole, while the account window takes no
    click; "OK" closes it, a second opening shows it at the same place, and the account is
    saved unchanged on closing."""
    s.program.write(ACCOUNT_FILE, AFTER_FIRST_ENTRIES)
    s.program.write(BIN_FILE, EMPTY_BIN)
    s.program.write(LABELS_FILE, PRESET_LABELS)
    account = open_account(s)

    account.click("ImagePropos")
    box = s.window(ABOUT, "Tformpropos")
    shot = os.path.join(s.root, "about-box.png")
    first_place = look_at_about_box(s, box, shot)
    focused = box.control("ButtonOK").get_state_set().contains(s.a11y.Atspi.StateType.FOCUSED)
    expect("the OK button has the keyboard", focused, True)

    # The account window behind takes no click: "Liste Compte" would leave it. The
    # program handles the clicks in order, so once "OK" has closed the box the first click
    # has been dealt with too.
    account.click("BtmListCompte")
    box.click("ButtonOK")
    s.gone(box)
    wait_for(f"{account} to take the keyboard again", account.active)
    expect("the windows on screen after the box", s.shown_windows(), [ACCOUNT_WINDOW])

    account.click("ImagePropos")
    box = s.window(ABOUT, "Tformpropos")
    expect("the box's place at the second opening", look_at_about_box(s, box, shot), first_place)
    box.click("ButtonOK")
    s.gone(box)

    close(account)
    s.ended("closing the account window")
    s.expect_file(ACCOUNT_FILE, AFTER_FIRST_ENTRIES)
