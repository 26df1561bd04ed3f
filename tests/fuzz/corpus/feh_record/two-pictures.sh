#!/bin/sh
feh --no-fehbg --bg-fill '/home/ann/Pictures/Lake at dawn.jpg' '/b/it'\''s two.png' 
