#!/bin/sh
feh --bg-fill '/a/b.jpg
