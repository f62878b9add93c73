#!/usr/bin/env python3
"""The per-row work of a campaign done with Pillow, for bench/compare_campaign.sh to time beside
plakio-cli batch: a 1200 x 628 background, the row's photo turned upright by its EXIF orientation and
fitted to cover a 600 x 628 box, two stroked texts, JPEG at quality 90; two worker processes.

    campaign_pillow.py TABLE OUT_DIR FONT
"""
import csv
import multiprocessing
import os
import sys

from PIL import Image, ImageDraw, ImageFont, ImageOps

FONT = None


def init(font_path):
    global FONT
    FONT = (ImageFont.truetype(font_path, 56), ImageFont.truetype(font_path, 36))


def banner(job):
    number, row, folder, out = job
    canvas = Image.new("RGB", (1200, 628), (242, 153, 26))
    with Image.open(os.path.join(folder, row["Photo"])) as photo:
        photo = ImageOps.exif_transpose(photo)
        canvas.paste(ImageOps.fit(photo, (600, 628), centering=(0.5, 0.5)), (0, 0))
    draw = ImageDraw.Draw(canvas)
    draw.text((620, 160), row["Headline"], font=FONT[0], fill="white", stroke_width=3, stroke_fill="black")
    draw.text((620, 400), "Only %s — %s" % (row["Offer"], row["Headline"]), font=FONT[1], fill="white",
              stroke_width=3, stroke_fill="black")
    canvas.save(os.path.join(out, "%d.jpg" % number), quality=90)


def main():
    table, out, font = sys.argv[1:4]
    os.makedirs(out, exist_ok=True)
    folder = os.path.dirname(os.path.abspath(table))

    def jobs():
        with open(table, encoding="utf-8-sig", newline="") as f:
            for number, row in enumerate(csv.DictReader(f), start=1):
                yield number, row, folder, out

    with multiprocessing.Pool(2, initializer=init, initargs=(font,)) as pool:
        for _ in pool.imap_unordered(banner, jobs(), chunksize=8):
            pass


if __name__ == "__main__":
    main()
