INSERT INTO 在庫データ (通し番号, 品番, 商品名, フォルダＩＤ) VALUES (1, 'C-1', '24" monitor', 0)
INSERT INTO 在庫データ (通し番号, 品番, 商品名, フォルダＩＤ) VALUES (2, 'C-2', 'x,"y"', 0)
