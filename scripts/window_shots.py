#!/usr/bin/env python3
"""Plays a new career's training day in a real window under Xvfb with real mouse input
(xdotool), from the title to the day's results, and writes a screenshot of every step.

    scripts/window_shots.py GAME OUT_DIR

Each step waits for what the screen shows (the training card where that step puts it, a
bubble, a button) by a few pixels of the window, so the run follows the game at its own pace.
The points are stage points (640 by 480), where the screen shows each thing with --seed 1.
Exits 1 with a shot of where it stood when the screen does not reach the next step in time.
"""
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import time
import zlib

CARD = "#fff3d6"  # the training card's paper
GREEN_BUTTON = "#9ed36a"
FLIP = "#e65100"  # the FLIP! bubble
DONE = "#3b853f"  # the DONE! bubble
TAKE_ORDER = "#43a047"
FINISH = "#2e7d32"
CHEESE = "#f6c02c"

TABS = {"order": (205, 452), "grill": (320, 452), "build": (435, 452)}
HANGER_TICKET = (557, 75)
RAIL_DROP = (240, 25)  # on the rail, left of the step 9 card's column
RAIL_TICKET = (240, 45)
HANGER = (557, 150)
TRAY_COLUMN = (100, 245)
PAN_SHELF = (207, 150)
TRAINING_BURNER = (330, 333)  # training puts the first pan on this burner wherever it lands
BURNER = (213, 242)
BUBBLE_OVER = {TRAINING_BURNER: (330, 305), BURNER: (213, 215)}
SPATULA = (70, 300)
HARD_SHELL = (150, 402)
BINS = {"cheese": (432, 380), "onions": (545, 380), "lettuce": (203, 380),
        "guacamole": (374, 380), "pinto beans": (488, 380)}
BOTTLES = {"mild": (422, 130), "sour cream": (65, 130)}
FINISH_BUTTON = (432, 213)


class Screen:
    def __init__(self, display, out):
        self.display = display
        self.out = out
        self.origin = (0, 0)

    def grab(self):
        data = subprocess.run(["xwd", "-root", "-display", self.display], check=True,
                              capture_output=True).stdout
        header = struct.unpack(">25I", data[:100])
        size, width, height, byte_order, bpp, bpl, ncolors = (
            header[0], header[4], header[5], header[7], header[11], header[12], header[19])
        if bpp not in (24, 32):
            sys.exit(f"window_shots: xwd gave {bpp} bits a pixel, not 24 or 32")
        return {"data": data, "offset": size + ncolors * 12, "width": width, "height": height,
                "lsb": byte_order == 0, "step": bpp // 8, "bpl": bpl}

    def pixel(self, img, x, y):
        x, y = self.origin[0] + x, self.origin[1] + y
        o = img["offset"] + y * img["bpl"] + x * img["step"]
        px = img["data"][o:o + img["step"]]
        return (px[2], px[1], px[0]) if img["lsb"] else tuple(px[-3:])

    def save(self, name, img=None):
        img = img or self.grab()
        rows = []
        for y in range(480):
            row = bytearray(b"\0")
            for x in range(640):
                row += bytes(self.pixel(img, x, y))
            rows.append(bytes(row))

        def chunk(kind, body):
            crc = zlib.crc32(kind + body) & 0xFFFFFFFF
            return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", crc)

        png = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", 640, 480, 8, 2, 0, 0, 0))
               + chunk(b"IDAT", zlib.compress(b"".join(rows), 6)) + chunk(b"IEND", b""))
        with open(os.path.join(self.out, name + ".png"), "wb") as f:
            f.write(png)


def rgb(colour):
    return tuple(int(colour[i:i + 2], 16) for i in (1, 3, 5))


class Player:
    def __init__(self, screen):
        self.screen = screen

    def xdo(self, *args):
        subprocess.run(["xdotool", *map(str, args)], check=True,
                       env=dict(os.environ, DISPLAY=self.screen.display))

    def move(self, p):
        self.xdo("mousemove", self.screen.origin[0] + p[0], self.screen.origin[1] + p[1])

    def click(self, p):
        self.move(p)
        time.sleep(0.15)
        self.xdo("mousedown", 1)
        time.sleep(0.12)
        self.xdo("mouseup", 1)

    def press_and_move(self, a, b, steps=12):
        self.move(a)
        time.sleep(0.15)
        self.xdo("mousedown", 1)
        time.sleep(0.15)
        for i in range(1, steps + 1):
            self.move((a[0] + (b[0] - a[0]) * i // steps, a[1] + (b[1] - a[1]) * i // steps))
            time.sleep(0.05)
        time.sleep(0.15)

    def drag(self, a, b):
        self.press_and_move(a, b)
        self.xdo("mouseup", 1)

    def matches(self, img, checks):
        """checks: (x, y, colour) must show the colour; (x, y, colour, False) must not."""
        for check in checks:
            x, y, colour = check[:3]
            want = len(check) < 4 or check[3]
            near = all(abs(a - b) <= 24 for a, b in zip(self.screen.pixel(img, x, y), rgb(colour)))
            if near != want:
                return False
        return True

    def wait(self, what, checks, timeout=40, sweep_y=None):
        """Waits until the screen shows `checks`; while waiting, sweeps the pointer across the
        taco at sweep_y (a spoon or bottle in hand follows it and pours there)."""
        end = time.time() + timeout
        xs = [170, 200, 230, 260, 290, 320, 290, 260, 230, 200]
        i = 0
        while time.time() < end:
            img = self.screen.grab()
            if self.matches(img, checks):
                return img
            if sweep_y is not None:
                self.move((xs[i % len(xs)], sweep_y))
                i += 1
                time.sleep(0.35)
            else:
                time.sleep(0.25)
        self.screen.save("stuck")
        sys.exit(f"window_shots: stuck waiting for {what} (see stuck.png)")

    def step(self, n, checks, **kw):
        img = self.wait(f"step {n}", checks, **kw)
        time.sleep(0.4)  # let the card's frame settle before the shot
        self.screen.save(f"step{n:02d}")
        return img


def card_at(x, y, w=250, h=100):
    """Points inside a training card at (x, y) of the given size."""
    return [(x + 8, y + h - 6, CARD), (x + w - 8, y + h - 6, CARD)]


def play(p):
    s = p.screen
    p.wait("the title", [(290, 364, "#fff6a2")], timeout=60)
    s.save("title")
    p.click((320, 364))
    p.wait("the slots", [(90, 200, GREEN_BUTTON)])
    s.save("slots")
    p.click((127, 209))
    p.wait("the choice of worker", [(400, 310, GREEN_BUTTON)])
    s.save("choose")
    p.click((440, 303))
    p.wait("the name", [(300, 190, "#ffffff")])
    p.click((320, 190))
    p.xdo("type", "--delay", 120, "Rosa")
    time.sleep(0.5)
    s.save("name")
    p.click((381, 230))
    time.sleep(2)
    s.save("intro")

    top = card_at(100, 6)  # steps 3, 16, 18, 20, 22, 23, 25
    grill_top = card_at(130, 6)  # steps 2, 10 to 15
    left = card_at(4, 178, 100, 160)  # steps 17, 19, 21
    counter = card_at(196, 160)  # steps 1, 4, 5, 8

    p.step(1, counter, timeout=120)
    p.click(TABS["grill"])
    p.step(2, grill_top + [(110, 95, CARD, False)])
    p.click(TABS["build"])
    p.step(3, top + [(370, 95, CARD, False)])
    p.click(TABS["order"])
    p.step(4, counter)
    p.step(5, counter + [(80, 70, TAKE_ORDER)])
    p.click((125, 70))
    p.step(6, card_at(14, 262))
    p.step(7, card_at(96, 196), timeout=60)
    p.press_and_move(HANGER_TICKET, RAIL_DROP, 15)
    s.save("step07_drag")
    p.xdo("mouseup", 1)
    p.step(8, counter + [(440, 170, CARD)])
    p.click(TABS["grill"])
    p.step(9, card_at(130, 196))
    p.drag(RAIL_TICKET, HANGER)
    p.step(10, grill_top)
    p.drag(PAN_SHELF, BURNER)
    p.step(11, grill_top + [(330, 333, "#e86f6f")])
    flip = BUBBLE_OVER[TRAINING_BURNER]
    p.step(12, grill_top + [(*flip, FLIP)], timeout=60)
    p.drag(SPATULA, TRAINING_BURNER)
    p.step(13, grill_top + [(*flip, FLIP, False)], timeout=20)  # done may follow at once
    p.step(14, grill_top + [(*flip, DONE)], timeout=60)
    p.drag(TRAINING_BURNER, HARD_SHELL)
    p.step(15, grill_top + [(*flip, DONE, False)])
    p.step(16, top + [(432, 375, CHEESE)])
    p.press_and_move(BINS["cheese"], (250, 200))
    s.save("step16_drag")
    p.xdo("mouseup", 1)
    p.step(17, left)
    p.step(18, top + [(10, 330, CARD, False)], sweep_y=190)
    p.drag(BINS["onions"], (250, 190))
    p.step(19, left)
    p.step(20, top + [(10, 330, CARD, False)], sweep_y=170)
    p.press_and_move(BOTTLES["mild"], (250, 150))
    s.save("step20_drag")
    p.xdo("mouseup", 1)
    p.step(21, left)
    p.step(22, top + [(10, 330, CARD, False), FINISH_BUTTON + (FINISH,)], sweep_y=150)
    p.click(FINISH_BUTTON)
    p.step(23, top + [FINISH_BUTTON + (FINISH, False)])
    p.press_and_move(HANGER_TICKET, TRAY_COLUMN, 15)
    time.sleep(0.3)
    s.save("step23_drag")
    p.xdo("mouseup", 1)
    p.step(24, card_at(110, 4, 240, 54) + [(115, 95, CARD, False), (15, 90, "#5a362c")])
    p.wait("the grades", [(400, 80, "#fffde7")], timeout=20)
    s.save("step24_grades")
    p.step(25, top + [(432, 375, CHEESE)], timeout=60)
    p.click(TABS["order"])
    p.wait("the end of training", [(320, 240, CARD, False), (80, 70, TAKE_ORDER)], timeout=90)
    s.save("after_training")

    # The day's second customer, played without the card: their order with --seed 1.
    p.click((125, 70))
    time.sleep(2)
    p.wait("the back of the counter", [(80, 70, TAKE_ORDER, False), (40, 375, "#263238")],
           timeout=60)
    time.sleep(2)
    p.click(TABS["grill"])
    time.sleep(2)
    p.drag(PAN_SHELF, BURNER)
    bubble = BUBBLE_OVER[BURNER]
    p.wait("the second pan's flip", [(*bubble, FLIP)], timeout=60)
    p.drag(SPATULA, BURNER)
    p.wait("the second pan's done", [(*bubble, DONE)], timeout=60)
    p.drag((BURNER[0], BURNER[1] + 8), HARD_SHELL)
    p.wait("the build station", [(432, 375, CHEESE)], timeout=30)
    time.sleep(2)
    for item, y in (("sour cream", 150), ("pinto beans", 170), ("lettuce", 150),
                    ("guacamole", 130)):
        start = BOTTLES.get(item) or BINS[item]
        p.drag(start, (250, y))
        for x in (170, 200, 230, 260, 290, 320) * 3:
            p.move((x, y))
            time.sleep(0.35)
        time.sleep(1)
    p.wait("the second taco's finish", [FINISH_BUTTON + (FINISH,)], timeout=20)
    p.click(FINISH_BUTTON)
    time.sleep(2)
    p.drag(HANGER_TICKET, TRAY_COLUMN)
    time.sleep(5)
    s.save("serving")
    p.wait("the day's results", [(375, 455, "#f5b942")], timeout=60)
    s.save("results")


def free_display():
    for n in range(37, 99):
        if not os.path.exists(f"/tmp/.X{n}-lock") and not os.path.exists(f"/tmp/.X11-unix/X{n}"):
            return f":{n}"
    sys.exit("window_shots: no free X display number")


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    game, out = sys.argv[1:]
    for tool in ("Xvfb", "xdotool", "xwd"):
        if not shutil.which(tool):
            sys.exit(f"window_shots: {tool} is missing (scripts/setup.sh installs it)")
    os.makedirs(out, exist_ok=True)
    display = free_display()
    saves = tempfile.mkdtemp(prefix="window_shots_")
    xvfb = subprocess.Popen(["Xvfb", display, "-screen", "0", "800x600x24"],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    game_proc = None
    try:
        screen = Screen(display, out)
        for _ in range(50):
            if os.path.exists(f"/tmp/.X11-unix/X{display[1:]}"):
                break
            time.sleep(0.1)
        env = dict(os.environ, DISPLAY=display)
        env.pop("WAYLAND_DISPLAY", None)
        game_proc = subprocess.Popen([game, "--save-dir", saves, "--seed", "1"], env=env)
        found = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", "."],
                               env=env, capture_output=True, text=True, timeout=30).stdout.split()
        geometry = subprocess.run(["xdotool", "getwindowgeometry", "--shell", found[0]], env=env,
                                  capture_output=True, text=True, check=True).stdout
        values = dict(line.split("=") for line in geometry.split())
        screen.origin = (int(values["X"]), int(values["Y"]))
        play(Player(screen))
        print(f"window_shots: {len(os.listdir(out))} shots in {out}")
    finally:
        if game_proc:
            game_proc.terminate()
            game_proc.wait(timeout=10)
        xvfb.terminate()
        xvfb.wait(timeout=10)
        shutil.rmtree(saves, ignore_errors=True)


if __name__ == "__main__":
    main()
