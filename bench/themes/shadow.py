#!/usr/bin/env python3
"""Gives every SVG under FOLDER a drop shadow, as most cursor themes draw
one: the drawing's alpha blurred (feGaussianBlur), offset and half
transparent under it. The benchmark's second theme, whose rendering costs
what a real theme's does rather than that of flat shapes.

    shadow.py FOLDER"""
import os
import sys

SHADOW = ('<defs><filter id="shadow" x="-20%" y="-20%" width="150%" height="150%">'
          '<feGaussianBlur in="SourceAlpha" stdDeviation="6"/><feOffset dx="4" dy="6"/>'
          '<feComponentTransfer><feFuncA type="linear" slope="0.5"/></feComponentTransfer>'
          '<feMerge><feMergeNode/><feMergeNode in="SourceGraphic"/></feMerge></filter></defs>'
          '<g filter="url(#shadow)">')

for folder, _, files in os.walk(sys.argv[1]):
    for name in files:
        if not name.endswith(".svg"):
            continue
        path = os.path.join(folder, name)
        text = open(path).read()
        start = text.index(">", text.index("<svg")) + 1
        end = text.rindex("</svg>")
        open(path, "w").write(text[:start] + SHADOW + text[start:end] + "</g>" + text[end:])
